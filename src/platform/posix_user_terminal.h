#pragma once

#include "platform/user_terminal.h"

namespace tessarel::platform {

// The terminal on standard input, whose typed-ahead keys a break discards, and the terminals that
// channels made raw.
class PosixUserTerminal final : public UserTerminal {
 public:
  void discard_pending_input() noexcept override;
  void restore_modes() noexcept override;
};

}  // namespace tessarel::platform
