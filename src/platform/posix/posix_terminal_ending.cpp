#include "platform/posix/posix_terminal_ending.h"

#include <algorithm>

#include "platform/posix/posix_calls.h"

namespace tessarel::platform {

void TerminalEnding::set(std::string_view bytes) noexcept {
  // The handler runs on this same thread, so it never sees the slot being filled: only the one
  // the index names, which is switched once the other is complete.
  const int next = 1 - current_.load(std::memory_order_relaxed);
  Slot& slot = slots_[static_cast<std::size_t>(next)];
  slot.length = std::min(bytes.size(), kCapacity);
  std::copy_n(bytes.data(), slot.length, slot.bytes.data());
  current_.store(next, std::memory_order_release);
}

void TerminalEnding::write_now() const noexcept {
  const Slot& slot = slots_[static_cast<std::size_t>(current_.load(std::memory_order_acquire))];
  // Nothing can be done about a failed write here; the process is ending either way.
  static_cast<void>(write_all(fd_, std::string_view(slot.bytes.data(), slot.length)));
}

}  // namespace tessarel::platform
