#pragma once

#include "platform/machine.h"

namespace tessarel::platform {

// The running Linux system: its kernel release as the version, and the room left under the
// process's address-space and data-size limits.
class PosixMachine final : public Machine {
 public:
  PlatformVersion version() override;
  ProcessorClass processor_class() override;
  std::uint64_t memory_obtainable() override;
};

}  // namespace tessarel::platform
