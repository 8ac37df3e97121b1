#pragma once

#include <string_view>

namespace tessarel::platform {

// The process's standard output, used for the start-up check messages and the answers to --help
// and --version only, and its standard error for the one line that says such a write failed.
class StandardOutput {
 public:
  virtual ~StandardOutput() = default;
  // Writes the bytes as they are: 0 when all were taken, else the errno of the failure (EIO for a
  // write that took none without one).
  virtual int write(std::string_view bytes) noexcept = 0;
  // Writes a line on standard error, as best it can.
  virtual void write_to_standard_error(std::string_view line) noexcept = 0;
};

}  // namespace tessarel::platform
