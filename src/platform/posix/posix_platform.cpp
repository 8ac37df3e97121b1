#include "platform/posix/posix_platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tessarel::platform {
namespace {

// A process started with descriptor 0, 1 or 2 closed would hand that number to the first file it
// opens, and whatever is meant for standard error (the report) or standard output would go into
// that file: each one closed is opened on /dev/null, before anything else is opened.
void open_closed_standard_descriptors() noexcept {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one, those below it being open.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

}  // namespace

std::span<const char* const> PosixPlatform::environment() {
  std::size_t count = 0;
  while (environ != nullptr && environ[count] != nullptr) ++count;
  return {environ, count};
}

Platform& default_platform() {
  static const bool standard_descriptors_open = (open_closed_standard_descriptors(), true);
  static PosixPlatform platform;
  static_cast<void>(standard_descriptors_open);
  return platform;
}

std::span<const char* const> command_arguments(int argc, char** argv) {
  const std::span<const char* const> given(argv, static_cast<std::size_t>(argc));
  // The first is the program's name.
  return given.empty() ? given : given.subspan(1);
}

}  // namespace tessarel::platform
