#pragma once

#include "platform/standard_output.h"

namespace tessarel::platform {

// File descriptor 1.
class PosixStandardOutput final : public StandardOutput {
 public:
  void write(std::string_view bytes) noexcept override;
};

}  // namespace tessarel::platform
