#pragma once

#include <cstddef>
#include <limits>

#include "platform/memory.h"

namespace tessarel::testing {

// The free store as tests need it: it can refuse every request, the n-th one, or any that would
// go past a budget, as exhausted memory does; and it counts what it hands out and gets back.
class FakeMemory final : public platform::Memory {
 public:
  explicit FakeMemory(std::size_t limit = std::numeric_limits<std::size_t>::max())
      : budget(limit) {}

  void* allocate(std::size_t size) noexcept override {
    ++requests;
    if (refuse || requests == fail_request || size > budget - in_use) {
      refused_size = size;
      return nullptr;
    }
    ++allocations;
    last_size = size;
    in_use += size;
    return platform::free_store().allocate(size);
  }
  void release(void* block, std::size_t size) noexcept override {
    ++releases;
    released_size = size;
    in_use -= size;
    platform::free_store().release(block, size);
  }

  // How it fails.
  std::size_t budget;
  bool refuse = false;
  std::size_t fail_request = 0;  // the request, counting from 1, that is refused; 0 for none

  // What it saw.
  std::size_t requests = 0;
  int allocations = 0;
  int releases = 0;
  std::size_t last_size = 0;
  std::size_t refused_size = 0;  // the size of the last request refused
  std::size_t released_size = 0;
  std::size_t in_use = 0;
};

}  // namespace tessarel::testing
