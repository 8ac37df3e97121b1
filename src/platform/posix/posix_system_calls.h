#pragma once

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace tessarel::platform {

// The system calls the Linux file services make, each exactly as the system offers it: -1 (or
// nullptr) and errno on failure. One object stands between the services and the system so that
// a test can make the calls behave as the system may, interrupted by a signal or cut short,
// which a real run meets only by chance.
class SystemCalls {
 public:
  virtual ~SystemCalls() = default;

  virtual int open(const char* path, int flags, mode_t mode) noexcept;
  virtual int close(int fd) noexcept;
  virtual int fstat(int fd, struct stat* status) noexcept;
  virtual int stat(const char* path, struct stat* status) noexcept;
  virtual ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset) noexcept;
  virtual ssize_t read(int fd, void* buffer, std::size_t size) noexcept;
  virtual ssize_t write(int fd, const void* bytes, std::size_t size) noexcept;
  virtual int ftruncate(int fd, off_t length) noexcept;
  virtual DIR* opendir(const char* path) noexcept;
  virtual int access_for_writing(const char* path) noexcept;  // faccessat, W_OK, AT_EACCESS
  virtual ssize_t readlink(const char* path, char* buffer, std::size_t size) noexcept;
  virtual int fchown(int fd, uid_t owner, gid_t group) noexcept;
  virtual int fchmod(int fd, mode_t mode) noexcept;
  virtual int fsync(int fd) noexcept;
  virtual int linkat(int from_directory, const char* from, int to_directory, const char* to,
                     int flags) noexcept;
  virtual int rename(const char* from, const char* to) noexcept;
  virtual int unlink(const char* path) noexcept;
  virtual int sigpending(sigset_t* pending) noexcept;
  virtual ssize_t listxattr(const char* path, char* names, std::size_t size) noexcept;
  virtual ssize_t fgetxattr(int fd, const char* name, void* value, std::size_t size) noexcept;
  virtual int fsetxattr(int fd, const char* name, const void* value, std::size_t size,
                        int flags) noexcept;
  virtual int fremovexattr(int fd, const char* name) noexcept;
  virtual ssize_t getxattr(const char* path, const char* name, void* value,
                           std::size_t size) noexcept;
};

// The system's own calls.
SystemCalls& system_calls() noexcept;

}  // namespace tessarel::platform
