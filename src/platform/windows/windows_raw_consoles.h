#pragma once

#include <windows.h>

#include <array>

namespace tessarel::platform {

// The console input handles that channels put into raw mode, with the modes to give back. The
// file system makes and ends raw mode; the orderly end and the console's close and logoff events
// give every mode back. A fixed table, so that the event handler's thread can walk it without
// taking a lock or allocating.
class RawConsoles {
 public:
  RawConsoles() = default;
  RawConsoles(const RawConsoles&) = delete;
  RawConsoles& operator=(const RawConsoles&) = delete;

  // Switches off line editing, echo and the system's handling of control keys; 0 or the Win32
  // error code of the failure.
  DWORD make_raw(HANDLE console) noexcept;
  void restore(HANDLE console) noexcept;
  void restore_all() noexcept;

 private:
  struct Entry {
    volatile LONG in_use = 0;
    HANDLE console = nullptr;
    DWORD saved_mode = 0;
  };
  static void restore(Entry& entry) noexcept;

  std::array<Entry, 8> entries_{};
};

}  // namespace tessarel::platform
