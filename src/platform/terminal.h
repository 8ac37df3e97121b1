#pragma once

#include <optional>
#include <string_view>

namespace tessarel::platform {

struct TerminalSize {
  int rows;
  int columns;
};

// The device the console draws on: the controlling terminal, or standard error when there is none.
class Terminal {
 public:
  virtual ~Terminal() = default;
  // True when a controlling terminal is open; false when output goes to standard error as text.
  [[nodiscard]] virtual bool interactive() const = 0;
  // The window size the device reports, or nothing when it reports none.
  [[nodiscard]] virtual std::optional<TerminalSize> size() = 0;
  // True when the user's character set is UTF-8.
  [[nodiscard]] virtual bool utf8() const = 0;
  // Writes all bytes, retrying interrupted writes; a failing device is ignored.
  virtual void write(std::string_view bytes) = 0;
  // Throws away keystrokes typed but not yet read (the break check does this).
  virtual void discard_pending_input() = 0;
};

}  // namespace tessarel::platform
