#include "platform/posix/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "platform/posix/posix_calls.h"

namespace tessarel::platform {
namespace {

HandleInfo info_of(const struct stat& status) {
  HandleInfo info;
  if (S_ISREG(status.st_mode)) {
    info.kind = FileKind::regular;
  } else if (S_ISDIR(status.st_mode)) {
    info.kind = FileKind::directory;
  } else if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
    info.kind = FileKind::stream;
  }
  info.identity = {static_cast<std::uint64_t>(status.st_dev),
                   static_cast<std::uint64_t>(status.st_ino)};
  info.permissions = status.st_mode & 07777;
  info.owner = status.st_uid;
  info.group = status.st_gid;
  info.links = status.st_nlink;
  return info;
}

// The directory part of a path with its closing "/", or empty for a name in the current
// directory.
std::string_view directory_part(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// ".HELLO1.RIP.new-PID-N" beside HELLO1.RIP: hidden from listings, and saying whose it is. The
// last component is cut where the whole name would be longer than a file name may be.
std::string temporary_name(std::string_view beside, unsigned number) {
  const std::string_view directory = directory_part(beside);
  const std::string suffix = ".new-" + std::to_string(::getpid()) + "-" + std::to_string(number);
  std::string_view last = beside.substr(directory.size());
  last = last.substr(0, std::min<std::size_t>(last.size(), NAME_MAX - 1 - suffix.size()));
  std::string name(directory);
  name += '.';
  name += last;
  name += suffix;
  return name;
}

// The signals that end a run, and the interrupt key's, which ends it too once the handlers are
// given back.
sigset_t ending_signals() noexcept {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) sigaddset(&signals, signal);
  return signals;
}

// Whether a termination signal has come while blocked that `before` did not block: one that the
// run would have acted on.
bool termination_pending(SystemCalls& calls, const sigset_t& before) noexcept {
  sigset_t pending;
  if (calls.sigpending(&pending) != 0) return false;
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    if (sigismember(&pending, signal) == 1 && sigismember(&before, signal) == 0) return true;
  }
  return false;
}

// Keeps the signals that end the run away while a temporary's name is made and recorded, so
// that a name that exists is always one the termination handler knows.
class TerminationBlocked {
 public:
  TerminationBlocked() noexcept {
    const sigset_t blocked = ending_signals();
    ::sigprocmask(SIG_BLOCK, &blocked, &previous_);
  }
  TerminationBlocked(const TerminationBlocked&) = delete;
  TerminationBlocked& operator=(const TerminationBlocked&) = delete;
  ~TerminationBlocked() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_{};
};

// How many names are tried before giving up when each one is taken.
constexpr unsigned kNameAttempts = 100;

// Only this process's user may open a temporary until it has what it is to have: the old file's
// owner, group and mode, or a new file's.
constexpr mode_t kTemporaryMode = 0600;

constexpr const char* kAccessList = "system.posix_acl_access";
constexpr const char* kDefaultAccessList = "system.posix_acl_default";

// A value of unknown length, such as an extended attribute or the list of their names, read with
// `read(buffer, size)`, which asks for the length when given no buffer. Grown and read again if it
// grew meanwhile.
template <typename Read>
Result<std::string> read_sized(Read read) {
  try {
    for (;;) {
      const ssize_t needed = retry_on_interrupt([&] { return read(nullptr, 0); });
      if (needed < 0) return {.error = errno};
      std::string value(static_cast<std::size_t>(needed), '\0');
      const ssize_t got = retry_on_interrupt([&] { return read(value.data(), value.size()); });
      if (got >= 0) {
        value.resize(static_cast<std::size_t>(got));
        return {.value = std::move(value)};
      }
      if (errno != ERANGE) return {.error = errno};
    }
  } catch (const std::bad_alloc&) {
    return {.error = ENOMEM};
  }
}

// The permission bits that a directory's default access control list gives a file made there
// with mode 0666: those of its owner, mask (or owning group, without a mask) and other entries,
// without execute. Its other entries the system copies into the new file itself. The list is the
// system's own layout: a 4-byte version, then entries of a 2-byte tag, 2-byte permissions and
// 4-byte id, little-endian.
std::optional<mode_t> mode_from_default_list(std::string_view list) {
  constexpr std::size_t kHeader = 4;
  constexpr std::size_t kEntry = 8;
  constexpr unsigned kOwner = 0x01;
  constexpr unsigned kOwningGroup = 0x04;
  constexpr unsigned kMask = 0x10;
  constexpr unsigned kOther = 0x20;
  if (list.size() < kHeader || (list.size() - kHeader) % kEntry != 0) return std::nullopt;
  const auto field = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(list[at])) |
           static_cast<unsigned>(static_cast<unsigned char>(list[at + 1])) << 8U;
  };
  unsigned owner = 0;
  unsigned group = 0;
  unsigned other = 0;
  bool masked = false;
  for (std::size_t at = kHeader; at < list.size(); at += kEntry) {
    const unsigned tag = field(at);
    const unsigned bits = field(at + 2) & 06U;
    if (tag == kOwner) owner = bits;
    if (tag == kOther) other = bits;
    if (tag == kMask) {
      group = bits;
      masked = true;
    }
    if (tag == kOwningGroup && !masked) group = bits;
  }
  return static_cast<mode_t>(owner << 6U | group << 3U | other);
}

// The process's umask, which the system offers only by setting it.
mode_t current_umask() noexcept {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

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
  HandleInfo info = info_of(status);
  if (info.kind == FileKind::other && ::isatty(handle) == 1) info.kind = FileKind::terminal;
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

int PosixFileSystem::may_write(const std::string& path) {
  return retry_on_interrupt([&] { return calls_.access_for_writing(path.c_str()); }) == 0 ? 0
                                                                                          : errno;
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

Result<HandleInfo> PosixFileSystem::status(const std::string& path) {
  struct stat status {};
  if (retry_on_interrupt([&] { return calls_.stat(path.c_str(), &status); }) != 0) {
    return {.error = errno};
  }
  return {.value = info_of(status)};
}

Result<std::string> PosixFileSystem::follow_links(const std::string& path) {
  std::string current = path;
  // As many links as the kernel itself follows before it reports a loop.
  for (int hops = 0; hops < 40; ++hops) {
    std::array<char, PATH_MAX> target{};
    const ssize_t length = retry_on_interrupt(
        [&] { return calls_.readlink(current.c_str(), target.data(), target.size()); });
    if (length < 0) {
      // No link (EINVAL) or nothing there (ENOENT): this is where the path leads.
      if (errno == EINVAL || errno == ENOENT) return {.value = std::move(current)};
      return {.error = errno};
    }
    if (static_cast<std::size_t>(length) == target.size()) return {.error = ENAMETOOLONG};
    const std::string_view next(target.data(), static_cast<std::size_t>(length));
    current = next.starts_with('/') ? std::string(next)
                                    : std::string(directory_part(current)) + std::string(next);
  }
  return {.error = ELOOP};
}

// A sticky directory lets only the owner of a file, or of the directory, rename over it.
bool PosixFileSystem::rename_refused_over(const std::string& beside) {
  const uid_t user = ::geteuid();
  if (user == 0) return false;
  const std::string_view directory = directory_part(beside);
  const std::string where = directory.empty() ? std::string(".") : std::string(directory);
  struct stat status {};
  if (retry_on_interrupt([&] { return calls_.stat(where.c_str(), &status); }) != 0 ||
      (status.st_mode & S_ISVTX) == 0 || status.st_uid == user) {
    return false;
  }
  return retry_on_interrupt([&] { return calls_.stat(beside.c_str(), &status); }) == 0 &&
         status.st_uid != user;
}

Result<Temporary> PosixFileSystem::create_temporary(const std::string& beside) {
  if (rename_refused_over(beside)) return {.error = EPERM};
  if (unnamed_temporaries_) {
    const std::string_view directory = directory_part(beside);
    const std::string where = directory.empty() ? std::string(".") : std::string(directory);
    const int fd = retry_on_interrupt([&] {
      return calls_.open(where.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, kTemporaryMode);
    });
    if (fd >= 0) return {.value = {.handle = fd, .path = {}}};
    // A file system or kernel without unnamed files says so in one of these ways; any other
    // failure (no permission, no directory) is the directory's own.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return {.error = errno};
  }
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = temporary_name(beside, ++temporaries_named_);
    const TerminationBlocked blocked;
    const int fd = retry_on_interrupt([&] {
      return calls_.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                         kTemporaryMode);
    });
    if (fd >= 0) {
      temporary_name_.set(name);
      return {.value = {.handle = fd, .path = std::move(name)}};
    }
    if (errno != EEXIST) return {.error = errno};
  }
  return {.error = EEXIST};
}

int PosixFileSystem::take_attributes(Handle handle, const std::string& old,
                                     const HandleInfo& from) {
  // Owner and group first: changing them clears the set-user-ID and set-group-ID bits, which the
  // mode then gives back. The system lets an ordinary user give a file neither another owner nor
  // a group the user is not in: then the new file cannot be the old one, and the caller knows.
  if (retry_on_interrupt([&] { return calls_.fchown(handle, from.owner, from.group); }) != 0) {
    return errno;
  }
  if (const int error = copy_extended_attributes(old, handle); error != 0) return error;
  // Last, since an access control list set above sets the permission bits too.
  return retry_on_interrupt([&] { return calls_.fchmod(handle, from.permissions); }) == 0 ? 0
                                                                                          : errno;
}

// Every extended attribute of `from` onto `to`, an access control list among them; one that `to`
// already holds with the same value (a security label the system gave it) is left alone. An
// access control list that `to` has from its directory's default list, and `from` lacks, goes.
int PosixFileSystem::copy_extended_attributes(const std::string& from, Handle to) {
  auto names = read_sized(
      [&](char* buffer, std::size_t size) { return calls_.listxattr(from.c_str(), buffer, size); });
  if (names.error == EOPNOTSUPP) names = {};  // a file system without them: there are none
  if (names.error != 0) return names.error;
  bool has_access_list = false;
  for (std::size_t at = 0; at < names.value.size();) {
    const std::string name(names.value.c_str() + at);
    at += name.size() + 1;
    if (name.empty()) continue;
    has_access_list = has_access_list || name == kAccessList;
    const auto value = read_sized([&](char* buffer, std::size_t size) {
      return calls_.getxattr(from.c_str(), name.c_str(), buffer, size);
    });
    if (value.error == ENODATA) continue;  // removed since it was listed
    if (value.error != 0) return value.error;
    const auto present = read_sized([&](char* buffer, std::size_t size) {
      return calls_.fgetxattr(to, name.c_str(), buffer, size);
    });
    if (present.error == 0 && present.value == value.value) continue;
    if (retry_on_interrupt([&] {
          return calls_.fsetxattr(to, name.c_str(), value.value.data(), value.value.size(), 0);
        }) != 0) {
      return errno;
    }
  }
  if (!has_access_list &&
      retry_on_interrupt([&] { return calls_.fremovexattr(to, kAccessList); }) != 0 &&
      errno != ENODATA && errno != EOPNOTSUPP) {
    return errno;
  }
  return 0;
}

int PosixFileSystem::take_new_file_permissions(Handle handle, const std::string& beside) {
  const std::string_view directory = directory_part(beside);
  const std::string where = directory.empty() ? std::string(".") : std::string(directory);
  const auto list = read_sized([&](char* buffer, std::size_t size) {
    return calls_.getxattr(where.c_str(), kDefaultAccessList, buffer, size);
  });
  if (list.error != 0 && list.error != ENODATA && list.error != EOPNOTSUPP) return list.error;
  const std::optional<mode_t> listed =
      list.error == 0 ? mode_from_default_list(list.value) : std::nullopt;
  const mode_t mode = listed ? *listed : 0666 & ~current_umask();
  return retry_on_interrupt([&] { return calls_.fchmod(handle, mode); }) == 0 ? 0 : errno;
}

int PosixFileSystem::sync(Handle handle) {
  return retry_on_interrupt([&] { return calls_.fsync(handle); }) == 0 ? 0 : errno;
}

Result<std::string> PosixFileSystem::link_temporary(Handle handle, const std::string& beside) {
  const std::string source = "/proc/self/fd/" + std::to_string(handle);
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = temporary_name(beside, ++temporaries_named_);
    const TerminationBlocked blocked;
    int linked = retry_on_interrupt([&] {
      return calls_.linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    });
    if (linked != 0 && errno == ENOENT) {
      // No /proc: the descriptor itself, which needs a privilege an ordinary process lacks.
      linked = retry_on_interrupt(
          [&] { return calls_.linkat(handle, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH); });
    }
    if (linked == 0) {
      temporary_name_.set(name);
      return {.value = std::move(name)};
    }
    if (errno != EEXIST) return {.error = errno};
  }
  return {.error = EEXIST};
}

// Putting the temporary in place is the conversion's last step that can fail: from just before
// it to the process's end, the signals that end a run stay blocked, so that a run whose new file
// holds the RIP name always ends with the status that says so (one that comes meanwhile is
// dropped at the exit). A termination signal that came before is acted on first: the temporary
// is thrown away and the signal ends the process, the old file untouched.
int PosixFileSystem::rename(const std::string& from, const std::string& to) {
  const bool committing = temporary_name_.holds(from);
  sigset_t before;
  sigemptyset(&before);
  if (committing) {
    const sigset_t ending = ending_signals();
    ::sigprocmask(SIG_BLOCK, &ending, &before);
    if (termination_pending(calls_, before)) {
      static_cast<void>(remove(from));
      ::sigprocmask(SIG_SETMASK, &before, nullptr);  // the signal is delivered here
      return EINTR;  // only reached when its handler let the process go on
    }
  }
  if (retry_on_interrupt([&] { return calls_.rename(from.c_str(), to.c_str()); }) != 0) {
    const int error = errno;
    if (committing) ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return error;
  }
  if (committing) temporary_name_.clear();
  return 0;
}

int PosixFileSystem::remove(const std::string& path) {
  if (retry_on_interrupt([&] { return calls_.unlink(path.c_str()); }) != 0) return errno;
  if (temporary_name_.holds(path)) temporary_name_.clear();
  return 0;
}

}  // namespace tessarel::platform
