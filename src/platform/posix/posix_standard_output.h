#pragma once

#include "platform/standard_output.h"

namespace tessarel::platform {

// File descriptors 1 and 2.
class PosixStandardOutput final : public StandardOutput {
 public:
  int write(std::string_view bytes) noexcept override;
  void write_to_standard_error(std::string_view line) noexcept override;
};

}  // namespace tessarel::platform
