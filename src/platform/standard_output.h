#pragma once

#include <string_view>

namespace tessarel::platform {

// The process's standard output, used for the start-up check messages and the answers to --help
// and --version only; or its standard error, for a setting refused before the run begins.
class StandardOutput {
 public:
  virtual ~StandardOutput() = default;
  // Writes the bytes as they are: 0 when all were taken, else the errno of the failure (EIO for a
  // write that took none without one).
  virtual int write(std::string_view bytes) noexcept = 0;
};

}  // namespace tessarel::platform
