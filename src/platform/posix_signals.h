#pragma once

#include <array>
#include <csignal>

#include "platform/posix_raw_terminals.h"
#include "platform/posix_temporary_name.h"
#include "platform/posix_terminal_ending.h"
#include "platform/signals.h"

namespace tessarel::platform {

// SIGINT sets the break request; SIGTERM, SIGHUP and SIGQUIT remove the temporary file a run is
// writing, give the console's terminal back (the cursor shown, on a row of its own), give raw
// terminals their modes back and end the process by the signal. A signal that the parent process
// set to be ignored stays ignored. A signal handler is given no context, so the handlers keep
// what they need in this file's own state for the whole process: only one of these may have them
// taken over at a time.
class PosixSignals final : public Signals {
 public:
  // ending: what the console keeps for giving its terminal back, if any. raw_terminals: the table
  // whose terminals a termination signal gives their modes back, if any. temporary_name: the
  // temporary file that a termination signal removes, if any.
  explicit PosixSignals(const TerminalEnding* ending, RawTerminals* raw_terminals = nullptr,
                        TemporaryName* temporary_name = nullptr) noexcept
      : ending_(ending), raw_terminals_(raw_terminals), temporary_name_(temporary_name) {}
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

  const TerminalEnding* ending_;
  RawTerminals* raw_terminals_;
  TemporaryName* temporary_name_;
  std::array<Saved, kHandled.size()> saved_{};
};

}  // namespace tessarel::platform
