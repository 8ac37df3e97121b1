#pragma once

#include "platform/posix/posix_raw_terminals.h"
#include "platform/posix/posix_terminal.h"
#include "platform/user_terminal.h"

namespace tessarel::platform {

// The user's terminal, whose typed-ahead keys a break discards, and the terminals that channels
// made raw.
class PosixUserTerminal final : public UserTerminal {
 public:
  PosixUserTerminal(PosixTerminal& console_terminal, RawTerminals& raw_terminals) noexcept
      : terminal_(console_terminal), raw_terminals_(raw_terminals) {}

  void discard_pending_input() noexcept override;
  void restore_modes() noexcept override;

 private:
  PosixTerminal& terminal_;
  RawTerminals& raw_terminals_;
};

}  // namespace tessarel::platform
