#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/machine.h"

namespace tessarel::process {

// What start-up learns of the machine, held for the whole run.
struct ProcessFacts {
  platform::PlatformVersion version;
  platform::ProcessorClass processor_class = platform::ProcessorClass::sixteen_bit;
  std::uint64_t memory_obtainable = 0;
};

// The memory a run may still need once it is going: string space for several values of the
// largest length, the three channels with their blocks, and the console's screen, with room to
// spare.
inline constexpr std::uint64_t kMemoryNeeded = std::uint64_t{1} << 20;

inline constexpr std::string_view kNoPlatformVersion2 = "No DOS 2.0+";
inline constexpr std::string_view kProgramTooBig = "Program too big";
inline constexpr std::string_view kNo80286 = "No 80286+";

// Asks the machine.
ProcessFacts learn_facts(platform::Machine& machine);

// Makes the start-up checks in their order: platform version 2 or later, enough memory, an
// 80286-class processor or later. Returns the message of the first that fails.
std::optional<std::string_view> failed_start_up_check(const ProcessFacts& facts);

}  // namespace tessarel::process
