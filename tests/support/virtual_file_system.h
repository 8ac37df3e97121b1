#pragma once

#include <array>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace tessarel::testing {

// The platform calls of the in-memory file system, one for each of its entry points. Tests name
// the calls they fail, count or look for with these, so a misspelt call does not compile.
enum class FileOperation {
  open,
  create,
  describe,
  read_at,
  read,
  write,
  truncate,
  make_raw,
  close,
  probe,
  list_directory,
  status,
  follow_links,
  create_temporary,
  take_attributes,
  take_new_file_permissions,
  sync,
  link_temporary,
  rename,
  remove,
};

std::string_view name_of(FileOperation operation);
std::ostream& operator<<(std::ostream& out, FileOperation operation);

// An in-memory file system for tests and the micro-benchmarks. It logs every call, can fail any
// call with any errno, can limit the space that writes may fill, and can run a hook before each
// call so a test can change a file under an open channel. For a benchmark it can keep no log and
// drop what is written, so that a loop measures the code above it and not the double. Temporaries
// are made without a name, as O_TMPFILE makes them, unless set otherwise; symbolic links are
// followed by follow_links only.
class VirtualFileSystem final : public platform::FileSystem {
 public:
  struct Call {
    FileOperation operation;
    std::string target;   // the path (a rename's new one), or the path of the handle's file, which
                          // for a temporary is the file it is to replace
    std::string bytes{};  // what a write was given
    std::uint64_t offset = 0;  // where a read_at read
  };

  // Files and directories.
  void add_file(const std::string& path, std::string content);
  void add_directory(const std::string& path);
  // A file that reads like a pipe or device: its bytes come once, one read at a time.
  void add_device(const std::string& path, std::string input, bool terminal = false);
  // A pipe or FIFO: its bytes come once, one read at a time, and it has no offsets.
  void add_pipe(const std::string& path, std::string input);
  [[nodiscard]] bool exists(const std::string& path) const;
  [[nodiscard]] std::string content(const std::string& path) const;
  std::string& mutable_content(const std::string& path);
  void set_read_only(const std::string& path);
  // Makes two paths name the same file, as a hard link does.
  void link(const std::string& existing, const std::string& alias);
  void add_symlink(const std::string& path, const std::string& target);
  void set_attributes(const std::string& path, std::uint32_t permissions, std::uint32_t owner,
                      std::uint32_t group);
  // A directory in which no new file may be made, as one without write permission.
  void refuse_new_files(const std::string& directory);
  // Whether create_temporary makes files without a name (as O_TMPFILE does) or named ones.
  void set_unnamed_temporaries(bool unnamed) { unnamed_temporaries_ = unnamed; }
  // Off: calls are counted (count) but not logged (calls is empty, before_call is not run).
  void set_logging(bool logging) { logging_ = logging; }
  // Off: writes to a regular file take every byte and keep none.
  void set_writes_kept(bool kept) { writes_kept_ = kept; }
  // Every name that exists, in byte order.
  [[nodiscard]] std::vector<std::string> paths() const;
  // What status would tell of a path, without a call being logged.
  [[nodiscard]] platform::HandleInfo info(const std::string& path) const;

  // Faults.
  void fail_call(std::size_t call_number, int error);  // the n-th call, counting from 1
  void fail_next(FileOperation operation, int error, std::size_t skip = 0);
  // Bytes that writes may still add; a write that would add more takes what fits and reports
  // `error` (a full disk when it is ENOSPC, otherwise a device that fails part way).
  void set_space(std::size_t bytes, int error = ENOSPC);
  // A bad byte: every read_at of the file at `path` whose range holds byte `offset` fails with
  // `error`, as often as it is tried.
  void fail_reads_of(const std::string& path, std::uint64_t offset, int error);
  std::function<void(const Call&)> before_call;

  // What happened.
  [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }
  [[nodiscard]] std::size_t count(FileOperation operation) const;
  [[nodiscard]] std::size_t open_handles() const { return handles_.size(); }
  [[nodiscard]] std::size_t raw_terminals() const;
  // What a device received.
  [[nodiscard]] std::string device_output(const std::string& path) const;

  platform::Result<platform::Handle> open(const std::string& path,
                                          platform::Access access) override;
  int create(const std::string& path) override;
  platform::Result<platform::HandleInfo> describe(platform::Handle handle) override;
  platform::Result<std::size_t> read_at(platform::Handle handle, std::uint64_t offset,
                                        std::span<char> buffer) override;
  platform::Result<std::size_t> read(platform::Handle handle, std::span<char> buffer) override;
  platform::Result<std::size_t> write(platform::Handle handle,
                                      std::span<const char> bytes) override;
  int truncate(platform::Handle handle, std::uint64_t length) override;
  int make_raw(platform::Handle handle) override;
  int close(platform::Handle handle) override;
  int probe(const std::string& path) override;
  platform::Result<std::vector<std::string>> list_directory(const std::string& path) override;
  platform::Result<platform::HandleInfo> status(const std::string& path) override;
  platform::Result<std::string> follow_links(const std::string& path) override;
  platform::Result<platform::Temporary> create_temporary(const std::string& beside) override;
  int take_attributes(platform::Handle handle, const std::string& old,
                      const platform::HandleInfo& from) override;
  int take_new_file_permissions(platform::Handle handle, const std::string& beside) override;
  int sync(platform::Handle handle) override;
  platform::Result<std::string> link_temporary(platform::Handle handle,
                                               const std::string& beside) override;
  int rename(const std::string& from, const std::string& to) override;
  int remove(const std::string& path) override;

  // The permissions a new file gets: 0666 less a umask of 022.
  static constexpr std::uint32_t kNewFilePermissions = 0644;
  // Those of a temporary until it is given others.
  static constexpr std::uint32_t kTemporaryPermissions = 0600;

 private:
  struct Node {
    std::string content;
    platform::FileKind kind = platform::FileKind::regular;
    std::uint64_t inode = 0;
    std::uint32_t permissions = kNewFilePermissions;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    bool read_only = false;
    bool raw = false;
    std::string output;  // bytes written to a device
  };
  struct OpenFile {
    std::shared_ptr<Node> node;
    std::string path;
    platform::Access access;
    std::uint64_t position = 0;
  };

  // Logs the call and returns the errno it is to fail with, or 0.
  int enter(FileOperation operation, const std::string& target, std::string_view bytes = {});
  const std::string& path_of(platform::Handle handle) const;
  std::shared_ptr<Node> node(const std::string& path) const;
  int parent_error(const std::string& path) const;
  int creation_error(const std::string& path) const;  // why no new file can be made there
  std::string temporary_name(const std::string& beside);
  platform::HandleInfo info_of(const std::shared_ptr<Node>& node) const;

  std::shared_ptr<Node> working_directory_ = [] {
    auto directory = std::make_shared<Node>();
    directory->kind = platform::FileKind::directory;
    return directory;
  }();
  std::map<std::string, std::shared_ptr<Node>> nodes_;
  std::map<std::string, std::string> symlinks_;
  std::set<std::string> refusing_directories_;
  bool logging_ = true;
  bool writes_kept_ = true;
  std::size_t calls_made_ = 0;
  std::array<std::size_t, static_cast<std::size_t>(FileOperation::remove) + 1> counts_{};
  bool unnamed_temporaries_ = true;
  unsigned temporaries_named_ = 0;
  std::map<platform::Handle, OpenFile> handles_;
  platform::Handle next_handle_ = 3;
  std::uint64_t next_inode_ = 1;
  std::optional<std::size_t> space_;
  int space_error_ = ENOSPC;
  struct BadByte {
    std::string path;
    std::uint64_t offset = 0;
    int error = 0;
  };
  std::optional<BadByte> bad_byte_;
  std::map<std::size_t, int> failing_calls_;
  std::map<FileOperation, std::pair<std::size_t, int>> failing_operations_;
  std::vector<Call> calls_;
};

}  // namespace tessarel::testing
