#include "platform/posix/posix_standard_output.h"

#include "platform/posix/posix_calls.h"

namespace tessarel::platform {

void PosixStandardOutput::write(std::string_view bytes) noexcept {
  static_cast<void>(write_all(descriptor_, bytes));
}

}  // namespace tessarel::platform
