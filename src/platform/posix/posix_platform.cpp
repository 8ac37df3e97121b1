#include "platform/posix/posix_platform.h"

#include <unistd.h>

namespace tessarel::platform {

std::span<const char* const> PosixPlatform::environment() {
  std::size_t count = 0;
  while (environ != nullptr && environ[count] != nullptr) ++count;
  return {environ, count};
}

Platform& default_platform() {
  static PosixPlatform platform;
  return platform;
}

std::span<const char* const> command_arguments(int argc, char** argv) {
  const std::span<const char* const> given(argv, static_cast<std::size_t>(argc));
  // The first is the program's name.
  return given.empty() ? given : given.subspan(1);
}

}  // namespace tessarel::platform
