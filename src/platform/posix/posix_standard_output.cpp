#include "platform/posix/posix_standard_output.h"

#include "platform/posix/posix_calls.h"

namespace tessarel::platform {

int PosixStandardOutput::write(std::string_view bytes) noexcept {
  const WriteOutcome outcome = write_fully(bytes, [this](const char* data, std::size_t size) {
    return ::write(descriptor_, data, size);
  });
  if (outcome.error != 0) return outcome.error;
  return outcome.written == bytes.size() ? 0 : EIO;
}

}  // namespace tessarel::platform
