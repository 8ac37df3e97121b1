#include "platform/posix/posix_standard_output.h"

#include <unistd.h>

#include "platform/posix/posix_calls.h"

namespace tessarel::platform {

int PosixStandardOutput::write(std::string_view bytes) noexcept {
  const WriteOutcome outcome = write_fully(
      bytes, [](const char* data, std::size_t size) { return ::write(STDOUT_FILENO, data, size); });
  if (outcome.error != 0) return outcome.error;
  return outcome.written == bytes.size() ? 0 : EIO;
}

void PosixStandardOutput::write_to_standard_error(std::string_view line) noexcept {
  static_cast<void>(write_all(STDERR_FILENO, line));
}

}  // namespace tessarel::platform
