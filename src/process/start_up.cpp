#include "process/start_up.h"

namespace tessarel::process {

ProcessFacts learn_facts(platform::Machine& machine) {
  ProcessFacts facts;
  facts.version = machine.version();
  facts.processor_class = machine.processor_class();
  facts.memory_obtainable = machine.memory_obtainable();
  return facts;
}

std::optional<std::string_view> failed_start_up_check(const ProcessFacts& facts) {
  if (facts.version.major < 2) {
    return kNoPlatformVersion2;
  }
  if (facts.memory_obtainable < kMemoryNeeded) {
    return kProgramTooBig;
  }
  // This build needs no coprocessor, so there is no check for one.
  if (facts.processor_class < platform::ProcessorClass::protected_16) {
    return kNo80286;
  }
  return std::nullopt;
}

}  // namespace tessarel::process
