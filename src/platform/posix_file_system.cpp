#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/posix_calls.h"

namespace tessarel::platform {

Result<Handle> PosixFileSystem::open(const std::string& path, Access access) {
  const int flags = (access == Access::read ? O_RDONLY : O_WRONLY) | O_CLOEXEC | O_NOCTTY;
  const int fd = retry_on_interrupt([&] { return calls_.open(path.c_str(), flags, 0); });
  if (fd < 0) return {.error = errno};
  return {.value = fd};
}

int PosixFileSystem::create(const std::string& path) {
  const int fd = retry_on_interrupt([&] {
    return calls_.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  });
  if (fd < 0) return errno;
  return close_result(calls_.close(fd));
}

Result<HandleInfo> PosixFileSystem::describe(Handle handle) {
  struct stat status {};
  if (retry_on_interrupt([&] { return calls_.fstat(handle, &status); }) != 0) {
    return {.error = errno};
  }
  HandleInfo info;
  if (S_ISREG(status.st_mode)) {
    info.kind = FileKind::regular;
  } else if (S_ISDIR(status.st_mode)) {
    info.kind = FileKind::directory;
  } else if (::isatty(handle) == 1) {
    info.kind = FileKind::terminal;
  }
  info.identity = {static_cast<std::uint64_t>(status.st_dev),
                   static_cast<std::uint64_t>(status.st_ino)};
  return {.value = info};
}

Result<std::size_t> PosixFileSystem::read_at(Handle handle, std::uint64_t offset,
                                             std::span<char> buffer) {
  const ssize_t count = retry_on_interrupt([&] {
    return calls_.pread(handle, buffer.data(), buffer.size(), static_cast<off_t>(offset));
  });
  if (count < 0) return {.error = errno};
  return {.value = static_cast<std::size_t>(count)};
}

Result<std::size_t> PosixFileSystem::read(Handle handle, std::span<char> buffer) {
  const ssize_t count =
      retry_on_interrupt([&] { return calls_.read(handle, buffer.data(), buffer.size()); });
  if (count < 0) return {.error = errno};
  return {.value = static_cast<std::size_t>(count)};
}

Result<std::size_t> PosixFileSystem::write(Handle handle, std::span<const char> bytes) {
  const WriteOutcome outcome = write_fully(
      std::string_view(bytes.data(), bytes.size()),
      [&](const char* data, std::size_t size) { return calls_.write(handle, data, size); });
  return {.value = outcome.written, .error = outcome.error};
}

int PosixFileSystem::truncate(Handle handle, std::uint64_t length) {
  const int result =
      retry_on_interrupt([&] { return calls_.ftruncate(handle, static_cast<off_t>(length)); });
  return result == 0 ? 0 : errno;
}

int PosixFileSystem::make_raw(Handle handle) { return raw_terminals_.make_raw(handle); }

int PosixFileSystem::close(Handle handle) {
  raw_terminals_.restore(handle);
  return close_result(calls_.close(handle));
}

int PosixFileSystem::probe(const std::string& path) {
  struct stat status {};
  return retry_on_interrupt([&] { return calls_.stat(path.c_str(), &status); }) == 0 ? 0 : errno;
}

Result<std::vector<std::string>> PosixFileSystem::list_directory(const std::string& path) {
  DIR* opened = nullptr;
  do {
    opened = calls_.opendir(path.c_str());
  } while (opened == nullptr && errno == EINTR);
  const std::unique_ptr<DIR, int (*)(DIR*)> directory(opened, ::closedir);
  if (!directory) return {.error = errno};
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(directory.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (errno != 0) return {.error = errno};
  return {.value = std::move(names)};
}

}  // namespace tessarel::platform
