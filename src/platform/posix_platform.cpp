#include "platform/posix_platform.h"

#include <unistd.h>

namespace tessarel::platform {

std::vector<std::string> PosixPlatform::environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    entries.emplace_back(*entry);
  }
  return entries;
}

std::unique_ptr<Platform> default_platform() { return std::make_unique<PosixPlatform>(); }

std::vector<std::string> command_arguments(int argc, char** argv) {
  return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

}  // namespace tessarel::platform
