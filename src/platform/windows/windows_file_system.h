#pragma once

#include <windows.h>

#include <vector>

#include "platform/file_system.h"
#include "platform/windows/windows_raw_consoles.h"

namespace tessarel::platform {

// The file services of Windows, on the Win32 file API with UTF-16 names. Failures are reported
// as errno values translated from the Win32 codes (windows_file_errors.h). A Handle is an index
// into this object's table of open system handles. Console input made raw is kept in the table it
// is given, which the console's events and the user's terminal share.
class WindowsFileSystem final : public FileSystem {
 public:
  explicit WindowsFileSystem(RawConsoles& raw_consoles) noexcept : raw_consoles_(raw_consoles) {}
  WindowsFileSystem(const WindowsFileSystem&) = delete;
  WindowsFileSystem& operator=(const WindowsFileSystem&) = delete;
  ~WindowsFileSystem() override;

  Result<Handle> open(const std::string& path, Access access) override;
  int create(const std::string& path) override;
  Result<HandleInfo> describe(Handle handle) override;
  Result<std::size_t> read_at(Handle handle, std::uint64_t offset, std::span<char> buffer) override;
  Result<std::size_t> read(Handle handle, std::span<char> buffer) override;
  Result<std::size_t> write(Handle handle, std::span<const char> bytes) override;
  int truncate(Handle handle, std::uint64_t length) override;
  int make_raw(Handle handle) override;
  int close(Handle handle) override;
  int probe(const std::string& path) override;
  Result<std::vector<std::string>> list_directory(const std::string& path) override;

 private:
  // The system handle behind a Handle, or nullptr when it names none.
  [[nodiscard]] HANDLE system_handle(Handle handle) const noexcept;

  RawConsoles& raw_consoles_;
  std::vector<HANDLE> handles_;  // nullptr where a handle was closed
};

}  // namespace tessarel::platform
