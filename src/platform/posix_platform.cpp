#include "platform/posix_platform.h"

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

}  // namespace tessarel::platform
