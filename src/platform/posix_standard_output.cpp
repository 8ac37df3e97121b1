#include "platform/posix_standard_output.h"

#include <unistd.h>

#include <cerrno>

namespace tessarel::platform {

void PosixStandardOutput::write(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t count = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

}  // namespace tessarel::platform
