#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace tessarel::platform {

// The controlling terminal (/dev/tty), so that console output bypasses standard output. When it
// cannot be opened (no controlling terminal: cron, CI) the console falls back to standard error.
class PosixTerminal final : public Terminal {
 public:
  PosixTerminal() : PosixTerminal("/dev/tty") {}
  // Opens the named terminal device instead; used by tests with a pseudo-terminal.
  explicit PosixTerminal(const std::string& device);
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;
  ~PosixTerminal() override;

  [[nodiscard]] bool interactive() const override { return owned_; }
  [[nodiscard]] std::optional<TerminalSize> size() override;
  [[nodiscard]] bool utf8() const override { return utf8_; }
  void write(std::string_view bytes) override;
  void discard_pending_input() override;

  // The open descriptor: the terminal's, or standard error's in the fallback.
  [[nodiscard]] int descriptor() const noexcept { return fd_; }

 private:
  int fd_;
  bool owned_;
  bool utf8_;
};

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) names the UTF-8 character set. The process's
// own locale is left as it was.
[[nodiscard]] bool locale_is_utf8();

}  // namespace tessarel::platform
