#pragma once

#include <optional>
#include <string_view>

namespace tessarel::platform {

struct TerminalSize {
  int rows;
  int columns;
};

// The device the console draws on: standard error. When it is a terminal the console draws its
// screen there; otherwise its text goes there as plain lines. What a run does to the user's
// terminal beyond drawing (the keys a break throws away, the modes the end gives back) is
// UserTerminal's: the console never reads, and the process never draws.
class Terminal {
 public:
  virtual ~Terminal() = default;
  // True when the device is a terminal; false when output goes to it as plain text.
  [[nodiscard]] virtual bool interactive() const = 0;
  // The window size the device reports, or nothing when it reports none.
  [[nodiscard]] virtual std::optional<TerminalSize> size() = 0;
  // True when the user's character set is UTF-8.
  [[nodiscard]] virtual bool utf8() const = 0;
  // Writes all bytes, retrying interrupted writes; a failing device is ignored.
  virtual void write(std::string_view bytes) = 0;
  // The bytes that give the terminal back should a signal end the process before the console's
  // own end (the cursor shown, on a row of its own); empty when there is nothing to give back.
  virtual void set_ending_for_signals(std::string_view bytes) noexcept = 0;
};

}  // namespace tessarel::platform
