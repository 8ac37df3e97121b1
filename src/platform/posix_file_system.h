#pragma once

#include "platform/file_system.h"
#include "platform/posix_raw_terminals.h"
#include "platform/posix_system_calls.h"

namespace tessarel::platform {

// The file services of Linux, made through the system calls given. Every call that a signal
// interrupts is made again, and a write goes on until all bytes are taken or the system takes no
// more. Terminals made raw are kept in the table it is given, which the signals and the user's
// terminal share.
class PosixFileSystem final : public FileSystem {
 public:
  explicit PosixFileSystem(RawTerminals& raw_terminals,
                           SystemCalls& calls = system_calls()) noexcept
      : raw_terminals_(raw_terminals), calls_(calls) {}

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
  RawTerminals& raw_terminals_;
  SystemCalls& calls_;
};

}  // namespace tessarel::platform
