#pragma once

#include "platform/file_system.h"

namespace tessarel::platform {

class PosixFileSystem final : public FileSystem {
 public:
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
};

// Gives every terminal that make_raw changed its modes back. Safe to call from a signal handler.
void restore_raw_terminals() noexcept;

}  // namespace tessarel::platform
