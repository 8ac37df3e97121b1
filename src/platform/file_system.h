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

enum class FileKind { regular, directory, terminal, other };

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct HandleInfo {
  FileKind kind = FileKind::other;
  FileIdentity identity;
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
  // The names in a directory, "." and ".." left out.
  virtual Result<std::vector<std::string>> list_directory(const std::string& path) = 0;
};

}  // namespace tessarel::platform
