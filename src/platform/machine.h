#pragma once

#include <cstdint>

namespace tessarel::platform {

struct PlatformVersion {
  int major = 0;
  int minor = 0;
};

// Processor classes, as the start-up checks count them.
enum class ProcessorClass : std::uint8_t {
  sixteen_bit = 1,     // 8086, 8088, 80186, 80188
  protected_16 = 2,    // 80286
  thirty_two_bit = 3,  // 80386 and everything after it
};

// What the machine the process runs on offers, as start-up learns it.
class Machine {
 public:
  virtual ~Machine() = default;

  virtual PlatformVersion version() = 0;
  virtual ProcessorClass processor_class() = 0;
  // Bytes the process can still obtain beyond what it uses already.
  virtual std::uint64_t memory_obtainable() = 0;
};

}  // namespace tessarel::platform
