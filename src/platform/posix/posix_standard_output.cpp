#include "platform/posix/posix_standard_output.h"

#include <unistd.h>

#include "platform/posix/posix_calls.h"

namespace tessarel::platform {

void PosixStandardOutput::write(std::string_view bytes) noexcept {
  static_cast<void>(write_all(STDOUT_FILENO, bytes));
}

}  // namespace tessarel::platform
