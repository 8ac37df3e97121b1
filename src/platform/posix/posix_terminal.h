#pragma once

#include <optional>
#include <string_view>

#include "platform/posix/posix_terminal_ending.h"
#include "platform/terminal.h"

namespace tessarel::platform {

// Standard error, so that the console's screen and its report follow the user's redirection: a
// terminal there is drawn on, anything else (a file, a pipe, cron's mail) receives plain lines.
// No other terminal is opened. The descriptor stays the process's; it is never closed here.
class PosixTerminal final : public Terminal {
 public:
  PosixTerminal();
  // Draws on this descriptor instead; used by tests with a pseudo-terminal or a file.
  explicit PosixTerminal(int fd);
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;
  ~PosixTerminal() override = default;

  [[nodiscard]] bool interactive() const override { return interactive_; }
  [[nodiscard]] std::optional<TerminalSize> size() override;
  // Asks the user's locale the first time only: a run that shows nothing but ASCII never does.
  [[nodiscard]] bool utf8() const override;
  void write(std::string_view bytes) override;
  void set_ending_for_signals(std::string_view bytes) noexcept override;

  // Throws away keystrokes typed on the terminal but not yet read; nothing when it is no terminal.
  void discard_pending_input();
  [[nodiscard]] int descriptor() const noexcept { return fd_; }
  // What a terminating signal writes; only ever set on a terminal.
  [[nodiscard]] const TerminalEnding& ending() const noexcept { return ending_; }

 private:
  int fd_;
  bool interactive_;
  mutable std::optional<bool> utf8_;
  TerminalEnding ending_;
};

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) names the UTF-8 character set. The process's
// own locale is left as it was.
[[nodiscard]] bool locale_is_utf8();

}  // namespace tessarel::platform
