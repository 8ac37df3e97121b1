#pragma once

#include <termios.h>

#include <array>
#include <csignal>

namespace tessarel::platform {

// The terminals that channels put into raw mode, with the modes to give back. The file system
// makes and ends raw mode, the orderly end and the termination signals give every mode back: all
// three are handed the same table by the platform that owns it. A fixed table, so that a signal
// handler can walk it without taking a lock or allocating.
class RawTerminals {
 public:
  RawTerminals() = default;
  RawTerminals(const RawTerminals&) = delete;
  RawTerminals& operator=(const RawTerminals&) = delete;

  // Puts a terminal into raw mode, keeping its modes; 0 or the errno of the failure.
  int make_raw(int fd) noexcept;
  // Gives the terminal its modes back, if it was made raw.
  void restore(int fd) noexcept;
  // Gives every terminal its modes back. Safe to call from a signal handler.
  void restore_all() noexcept;

 private:
  struct Entry {
    volatile sig_atomic_t in_use = 0;
    int fd = -1;
    termios saved{};
  };
  static void restore(Entry& entry) noexcept;

  std::array<Entry, 8> entries_{};
};

}  // namespace tessarel::platform
