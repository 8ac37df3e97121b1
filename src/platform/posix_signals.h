#pragma once

#include <array>
#include <csignal>

#include "platform/signals.h"

namespace tessarel::platform {

// SIGINT sets the break request; SIGTERM, SIGHUP and SIGQUIT show the cursor again on the
// console's terminal, give raw terminals their modes back and end the process by the signal. A
// signal that the parent process set to be ignored stays ignored. The handlers keep their state in
// one place for the whole process, so only one of these may have them taken over at a time.
class PosixSignals final : public Signals {
 public:
  // console_fd: the descriptor the console draws on. The cursor is shown on it again only when it
  // is a terminal, so that a redirected stream never receives control sequences.
  explicit PosixSignals(int console_fd) noexcept : console_fd_(console_fd) {}
  PosixSignals(const PosixSignals&) = delete;
  PosixSignals& operator=(const PosixSignals&) = delete;
  ~PosixSignals() override { give_back(); }

  void take_over() noexcept override;
  void give_back() noexcept override;
  [[nodiscard]] bool break_requested() noexcept override;
  void clear_break_request() noexcept override;

  // The signals handled, the interrupt key's first.
  static constexpr std::array<int, 4> kHandled = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

 private:
  struct Saved {
    bool taken = false;
    struct sigaction previous {};
  };

  int console_fd_;
  std::array<Saved, kHandled.size()> saved_{};
};

}  // namespace tessarel::platform
