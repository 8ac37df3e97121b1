#pragma once

namespace tessarel::platform {

// The signals a run takes over. The terminal's interrupt key only sets the break request, which
// the break checks act on; the termination signals give the user's terminal back and then end the
// process by that same signal, as they would have without us.
class Signals {
 public:
  virtual ~Signals() = default;

  // Installs the handlers, keeping the dispositions they replace.
  virtual void take_over() noexcept = 0;
  // Puts back what take_over replaced; does nothing when nothing is taken.
  virtual void give_back() noexcept = 0;

  [[nodiscard]] virtual bool break_requested() noexcept = 0;
  virtual void clear_break_request() noexcept = 0;
};

}  // namespace tessarel::platform
