#pragma once

#include <windows.h>

#include <vector>

#include "platform/file_system.h"
#include "platform/windows/windows_raw_consoles.h"
#include "platform/windows/windows_temporary_name.h"

namespace tessarel::platform {

// The file services of Windows, on the Win32 file API with UTF-16 names. Failures are reported
// as errno values translated from the Win32 codes (windows_file_errors.h). A Handle is an index
// into this object's table of open system handles. Console input made raw is kept in the table it
// is given, which the console's events and the user's terminal share; so is the name of a
// temporary file while it has one. Windows has no file without a name, so every temporary gets
// one. After FlushFileBuffers, rename puts it in place with ReplaceFileW, which keeps the old
// file's name on the disk, attributes and access rights and works while another process reads
// it, or where there is no old file with MoveFileExW; each is one step.
class WindowsFileSystem final : public FileSystem {
 public:
  WindowsFileSystem(RawConsoles& raw_consoles, TemporaryName& temporary_name) noexcept
      : raw_consoles_(raw_consoles), temporary_name_(temporary_name) {}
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
  Result<HandleInfo> status(const std::string& path) override;
  Result<std::string> follow_links(const std::string& path) override;
  Result<Temporary> create_temporary(const std::string& beside) override;
  int take_attributes(Handle handle, const std::string& old, const HandleInfo& from) override;
  int take_new_file_permissions(Handle handle, const std::string& beside) override;
  int sync(Handle handle) override;
  Result<std::string> link_temporary(Handle handle, const std::string& beside) override;
  int rename(const std::string& from, const std::string& to) override;
  int remove(const std::string& path) override;

 private:
  // The system handle behind a Handle, or nullptr when it names none.
  [[nodiscard]] HANDLE system_handle(Handle handle) const noexcept;
  // Keeps an open system handle in the table.
  [[nodiscard]] Handle keep(HANDLE handle);

  RawConsoles& raw_consoles_;
  TemporaryName& temporary_name_;
  std::vector<HANDLE> handles_;     // nullptr where a handle was closed
  unsigned temporaries_named_ = 0;  // makes each temporary's name differ from the last one's
};

}  // namespace tessarel::platform
