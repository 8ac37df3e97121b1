#pragma once

#include <array>
#include <csignal>
#include <span>

#include "platform/posix/posix_raw_terminals.h"
#include "platform/posix/posix_temporary_name.h"
#include "platform/posix/posix_terminal_ending.h"
#include "platform/signals.h"

namespace tessarel::platform {

// SIGINT sets the break request; SIGTERM, SIGHUP and SIGQUIT remove the temporary file a run is
// writing, give the console's terminal back (the cursor shown, on a row of its own), give raw
// terminals their modes back and end the process by the signal. A signal that the parent process
// set to be ignored stays ignored. SIGPIPE and SIGXFSZ are ignored, so that a write to a pipe
// whose reader has gone, or past the file-size limit, fails with its error and the run reports
// it. A signal handler is given no context, so the handlers keep what they need in this file's
// own state for the whole process: only one of these may have them taken over at a time.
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
  // The signals ignored while the run goes on.
  static constexpr std::array<int, 2> kIgnored = {SIGPIPE, SIGXFSZ};

 private:
  struct Saved {
    bool taken = false;
    struct sigaction previous {};
  };

  static void give_back(std::span<const int> signals, std::span<Saved> saved) noexcept;

  const TerminalEnding* ending_;
  RawTerminals* raw_terminals_;
  TemporaryName* temporary_name_;
  std::array<Saved, kHandled.size()> saved_{};
  std::array<Saved, kIgnored.size()> saved_ignored_{};
};

}  // namespace tessarel::platform
