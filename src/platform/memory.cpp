#include "platform/memory.h"

#include <new>

namespace tessarel::platform {
namespace {

class FreeStore final : public Memory {
 public:
  void* allocate(std::size_t size) noexcept override { return ::operator new(size, std::nothrow); }
  void release(void* block, std::size_t /*size*/) noexcept override { ::operator delete(block); }
};

}  // namespace

Memory& free_store() noexcept {
  static FreeStore store;
  return store;
}

}  // namespace tessarel::platform
