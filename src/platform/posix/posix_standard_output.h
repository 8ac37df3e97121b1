#pragma once

#include <unistd.h>

#include "platform/standard_output.h"

namespace tessarel::platform {

// Standard output, or another file descriptor given.
class PosixStandardOutput final : public StandardOutput {
 public:
  explicit PosixStandardOutput(int descriptor = STDOUT_FILENO) noexcept : descriptor_(descriptor) {}
  int write(std::string_view bytes) noexcept override;

 private:
  int descriptor_;
};

}  // namespace tessarel::platform
