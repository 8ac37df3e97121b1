#pragma once

namespace tessarel::platform {

// The user's terminal as the life of a run touches it: the keys typed ahead, which a break
// discards, and the modes the run changed, which the orderly end gives back.
class UserTerminal {
 public:
  virtual ~UserTerminal() = default;

  virtual void discard_pending_input() noexcept = 0;
  // Gives every terminal that a channel put into raw mode its modes back.
  virtual void restore_modes() noexcept = 0;
};

}  // namespace tessarel::platform
