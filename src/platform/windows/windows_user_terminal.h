#pragma once

#include "platform/user_terminal.h"
#include "platform/windows/windows_console.h"
#include "platform/windows/windows_raw_consoles.h"

namespace tessarel::platform {

// The user's console: its typed-ahead keys, which a break discards, and the console input that
// channels made raw.
class WindowsUserTerminal final : public UserTerminal {
 public:
  WindowsUserTerminal(WindowsConsole& console, RawConsoles& raw_consoles) noexcept
      : console_(console), raw_consoles_(raw_consoles) {}

  void discard_pending_input() noexcept override;
  void restore_modes() noexcept override { raw_consoles_.restore_all(); }

 private:
  WindowsConsole& console_;
  RawConsoles& raw_consoles_;
};

}  // namespace tessarel::platform
