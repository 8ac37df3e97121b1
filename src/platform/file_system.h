#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tessarel::platform {

// The file services the text-file layer needs, and nothing more. Every call reports failure as
// an errno value (0 for success) instead of raising, so that the layer above decides what a
// failure means; the test double can fail any call with any error.
using Handle = int;

enum class Access { read, write };

// A stream is a pipe, FIFO or socket: it carries a file's bytes, read once, in order.
enum class FileKind { regular, directory, terminal, stream, other };

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct HandleInfo {
  FileKind kind = FileKind::other;
  FileIdentity identity;
  // What a file put in this one's place takes over from it.
  std::uint32_t permissions = 0;  // the permission bits of its mode (07777)
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint64_t links = 1;  // how many names the file has
};

// A new file opened for writing beside the file it is to replace.
struct Temporary {
  Handle handle = -1;
  std::string path;  // its name; empty while it has none
};

template <typename T>
struct Result {
  T value{};
  int error = 0;  // errno; 0 when the call succeeded
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens an existing file with the one access asked for; other processes may share it freely.
  virtual Result<Handle> open(const std::string& path, Access access) = 0;
  // Creates a new, empty file with ordinary permissions and closes it again.
  virtual int create(const std::string& path) = 0;
  virtual Result<HandleInfo> describe(Handle handle) = 0;
  // Reads at an absolute offset, leaving no position behind: a disk file's block read.
  virtual Result<std::size_t> read_at(Handle handle, std::uint64_t offset,
                                      std::span<char> buffer) = 0;
  // Reads from wherever the device is: a terminal's, pipe's or device's next bytes.
  virtual Result<std::size_t> read(Handle handle, std::span<char> buffer) = 0;
  // Writes the bytes at the current position, all of them unless the system takes no more: the
  // count is short only when a write took none or failed, and then error says why, if it failed.
  // A signal never cuts it short.
  virtual Result<std::size_t> write(Handle handle, std::span<const char> bytes) = 0;
  // Sets a disk file's length.
  virtual int truncate(Handle handle, std::uint64_t length) = 0;
  // Puts a terminal into raw mode; close gives it its modes back.
  virtual int make_raw(Handle handle) = 0;
  // The handle is released whatever the result, also when a signal interrupts the close.
  virtual int close(Handle handle) = 0;

  // Whether a path names something, following links; ENOENT when it names nothing.
  virtual int probe(const std::string& path) = 0;
  // Whether an existing file may be opened for writing: 0, or the errno that opening it would
  // give. Asked without opening it where the system can tell, by opening and closing it where not.
  virtual int may_write(const std::string& path) {
    const auto opened = open(path, Access::write);
    if (opened.error != 0) return opened.error;
    // cppcheck takes this for the C library's close of a handle already closed; it is ours, once.
    // cppcheck-suppress doubleFree
    static_cast<void>(close(opened.value));
    return 0;
  }
  // The names in a directory, "." and ".." left out.
  virtual Result<std::vector<std::string>> list_directory(const std::string& path) = 0;

  // What a path names, following links, told as describe tells it of a handle (a terminal counts
  // as other here).
  virtual Result<HandleInfo> status(const std::string& path) = 0;
  // Where a path leads when its last component is a symbolic link, link after link: the path
  // itself when it is no link or names nothing.
  virtual Result<std::string> follow_links(const std::string& path) = 0;

  // Replacing a file whole. A new, empty file opened for writing in the directory of `beside`,
  // that only this process's user may open (mode 0600) until it is given what it is to have.
  // Where the system can keep a file without a name it has none, so that a process that dies
  // leaves nothing behind; otherwise it gets a name of its own there, dot-prefixed and holding the
  // last component of `beside`. A named temporary is removed when a termination signal ends the
  // process. EPERM when the directory would refuse to let it take the name of the file `beside`
  // (a sticky directory where neither the directory nor that file is this user's).
  virtual Result<Temporary> create_temporary(const std::string& beside) = 0;
  // Gives a temporary everything set on the file it is to replace, `old`, described by `from`: its
  // owner and group, its permission bits and every extended attribute, the access control list
  // among them. A failure (EPERM, EACCES, EOPNOTSUPP, ENOSPC ...) means the temporary cannot carry
  // all of it.
  virtual int take_attributes(Handle handle, const std::string& old, const HandleInfo& from) = 0;
  // Gives a temporary that becomes a new file the permissions a new file gets in the directory of
  // `beside`: 0666 less the umask, or what that directory's default access control list gives.
  virtual int take_new_file_permissions(Handle handle, const std::string& beside) = 0;
  // Writes a file's data through to the disk.
  virtual int sync(Handle handle) = 0;
  // Links a temporary that has no name into the directory of `beside`, under a name such as
  // create_temporary gives; returns that name.
  virtual Result<std::string> link_temporary(Handle handle, const std::string& beside) = 0;
  // Puts a file under another name in one step, replacing what that name held. When `from` is
  // the temporary, nothing may end the process from then on but its own end, so that a run whose
  // new file took the name says so; a termination signal that came before ends it instead, the
  // temporary removed and `to` untouched.
  virtual int rename(const std::string& from, const std::string& to) = 0;
  // Removes a name.
  virtual int remove(const std::string& path) = 0;
};

}  // namespace tessarel::platform
