#include "platform/posix/posix_system_calls.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>

namespace tessarel::platform {

int SystemCalls::open(const char* path, int flags, mode_t mode) noexcept {
  return ::open(path, flags, mode);
}

int SystemCalls::close(int fd) noexcept { return ::close(fd); }

int SystemCalls::fstat(int fd, struct stat* status) noexcept { return ::fstat(fd, status); }

int SystemCalls::stat(const char* path, struct stat* status) noexcept {
  return ::stat(path, status);
}

ssize_t SystemCalls::pread(int fd, void* buffer, std::size_t size, off_t offset) noexcept {
  return ::pread(fd, buffer, size, offset);
}

ssize_t SystemCalls::read(int fd, void* buffer, std::size_t size) noexcept {
  return ::read(fd, buffer, size);
}

ssize_t SystemCalls::write(int fd, const void* bytes, std::size_t size) noexcept {
  return ::write(fd, bytes, size);
}

int SystemCalls::ftruncate(int fd, off_t length) noexcept { return ::ftruncate(fd, length); }

DIR* SystemCalls::opendir(const char* path) noexcept { return ::opendir(path); }

int SystemCalls::access_for_writing(const char* path) noexcept {
  return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS);
}

ssize_t SystemCalls::readlink(const char* path, char* buffer, std::size_t size) noexcept {
  return ::readlink(path, buffer, size);
}

int SystemCalls::fchown(int fd, uid_t owner, gid_t group) noexcept {
  return ::fchown(fd, owner, group);
}

int SystemCalls::fchmod(int fd, mode_t mode) noexcept { return ::fchmod(fd, mode); }

int SystemCalls::fsync(int fd) noexcept { return ::fsync(fd); }

int SystemCalls::linkat(int from_directory, const char* from, int to_directory, const char* to,
                        int flags) noexcept {
  return ::linkat(from_directory, from, to_directory, to, flags);
}

int SystemCalls::rename(const char* from, const char* to) noexcept { return ::rename(from, to); }

int SystemCalls::unlink(const char* path) noexcept { return ::unlink(path); }

int SystemCalls::sigpending(sigset_t* pending) noexcept { return ::sigpending(pending); }

ssize_t SystemCalls::listxattr(const char* path, char* names, std::size_t size) noexcept {
  return ::listxattr(path, names, size);
}

ssize_t SystemCalls::fgetxattr(int fd, const char* name, void* value, std::size_t size) noexcept {
  return ::fgetxattr(fd, name, value, size);
}

int SystemCalls::fsetxattr(int fd, const char* name, const void* value, std::size_t size,
                           int flags) noexcept {
  return ::fsetxattr(fd, name, value, size, flags);
}

int SystemCalls::fremovexattr(int fd, const char* name) noexcept {
  return ::fremovexattr(fd, name);
}

ssize_t SystemCalls::getxattr(const char* path, const char* name, void* value,
                              std::size_t size) noexcept {
  return ::getxattr(path, name, value, size);
}

SystemCalls& system_calls() noexcept {
  static SystemCalls calls;
  return calls;
}

}  // namespace tessarel::platform
