#pragma once

#include <cstddef>

#include "strings/memory.h"

namespace tessarel::testing {

// Memory with a budget: an allocation that would go past it fails, as an exhausted free store
// does.
class LimitedMemory final : public strings::Memory {
 public:
  explicit LimitedMemory(std::size_t budget) : budget_(budget) {}

  void* allocate(std::size_t size) noexcept override {
    if (size > budget_ - in_use_) return nullptr;
    in_use_ += size;
    return strings::free_store().allocate(size);
  }
  void release(void* block, std::size_t size) noexcept override {
    in_use_ -= size;
    strings::free_store().release(block, size);
  }

  void set_budget(std::size_t budget) { budget_ = budget; }
  [[nodiscard]] std::size_t in_use() const { return in_use_; }

 private:
  std::size_t budget_;
  std::size_t in_use_ = 0;
};

}  // namespace tessarel::testing
