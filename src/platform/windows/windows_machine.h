#pragma once

#include "platform/machine.h"

namespace tessarel::platform {

// The running Windows system: its version as the system reports it (not as an unmanifested
// program is told), and the memory it can still commit to the process.
class WindowsMachine final : public Machine {
 public:
  PlatformVersion version() override;
  ProcessorClass processor_class() override;
  std::uint64_t memory_obtainable() override;
};

}  // namespace tessarel::platform
