#pragma once

#include "platform/terminal.h"
#include "platform/user_terminal.h"

namespace tessarel::platform {

// The user's terminal, whose typed-ahead keys a break discards, and the terminals that channels
// made raw.
class PosixUserTerminal final : public UserTerminal {
 public:
  explicit PosixUserTerminal(Terminal& console_terminal) noexcept : terminal_(console_terminal) {}

  void discard_pending_input() noexcept override;
  void restore_modes() noexcept override;

 private:
  Terminal& terminal_;
};

}  // namespace tessarel::platform
