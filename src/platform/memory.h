#pragma once

#include <cstddef>

namespace tessarel::platform {

// Where string values, channel records and the tone queue get their bytes. The system's memory can
// run out, and tests must be able to make it run out on request, so every such allocation goes
// through here.
class Memory {
 public:
  virtual ~Memory() = default;
  // Returns nullptr when the memory cannot be had.
  [[nodiscard]] virtual void* allocate(std::size_t size) noexcept = 0;
  virtual void release(void* block, std::size_t size) noexcept = 0;
};

// The process's own free store.
Memory& free_store() noexcept;

}  // namespace tessarel::platform
