#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <string_view>

namespace tessarel::platform {

// The bytes that give the user's terminal back, kept where a signal handler can write them: a
// signal that ends the run before the console's own end must still leave the cursor visible and
// on a row of its own. The console replaces the bytes after every change of the screen; the
// handler writes whichever were complete last. Two fixed slots and an atomic index, so neither
// side locks or allocates.
class TerminalEnding {
 public:
  // Enough for a cursor position with two five-digit numbers, a colour reset, a line end and the
  // sequence that shows the cursor.
  static constexpr std::size_t kCapacity = 64;

  explicit TerminalEnding(int fd) noexcept : fd_(fd) {}
  TerminalEnding(const TerminalEnding&) = delete;
  TerminalEnding& operator=(const TerminalEnding&) = delete;

  // Bytes beyond the capacity are dropped; empty bytes write nothing.
  void set(std::string_view bytes) noexcept;
  // Safe in a signal handler.
  void write_now() const noexcept;

 private:
  static_assert(std::atomic<int>::is_always_lock_free);

  struct Slot {
    std::array<char, kCapacity> bytes{};
    std::size_t length = 0;
  };

  int fd_;
  std::array<Slot, 2> slots_{};
  std::atomic<int> current_{0};
};

}  // namespace tessarel::platform
