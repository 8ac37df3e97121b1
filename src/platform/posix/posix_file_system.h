#pragma once

#include "platform/file_system.h"
#include "platform/posix/posix_raw_terminals.h"
#include "platform/posix/posix_system_calls.h"
#include "platform/posix/posix_temporary_name.h"

namespace tessarel::platform {

// The file services of Linux, made through the system calls given. Every call that a signal
// interrupts is made again, and a write goes on until all bytes are taken or the system takes no
// more. Terminals made raw are kept in the table it is given, which the signals and the user's
// terminal share; so is the name of a temporary file while it has one. A temporary is made
// without a name (O_TMPFILE) where the file system allows it, unless `unnamed_temporaries` is
// false.
class PosixFileSystem final : public FileSystem {
 public:
  PosixFileSystem(RawTerminals& raw_terminals, TemporaryName& temporary_name,
                  SystemCalls& calls = system_calls(), bool unnamed_temporaries = true) noexcept
      : raw_terminals_(raw_terminals),
        temporary_name_(temporary_name),
        calls_(calls),
        unnamed_temporaries_(unnamed_temporaries) {}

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
  int may_write(const std::string& path) override;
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
  int copy_extended_attributes(const std::string& from, Handle to);
  [[nodiscard]] bool rename_refused_over(const std::string& beside);

  RawTerminals& raw_terminals_;
  TemporaryName& temporary_name_;
  SystemCalls& calls_;
  bool unnamed_temporaries_;
  unsigned temporaries_named_ = 0;  // makes each temporary's name differ from the last one's
};

}  // namespace tessarel::platform
