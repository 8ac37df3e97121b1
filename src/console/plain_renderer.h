#pragma once

#include <string>

#include "console/screen.h"
#include "platform/terminal.h"

namespace tessarel::console {

// The console without a terminal: each screen row that received text becomes one plain line of
// text (no escape sequences, no colours) once the cursor has left it, or at the end. The
// terminal is asked for its character set only when a line holds a byte outside printable ASCII, so
// that a run whose report is printable ASCII never looks at the user's locale.
class PlainRenderer {
 public:
  explicit PlainRenderer(const platform::Terminal& terminal) : terminal_(terminal) {}

  // The row's characters up to its last non-blank one, then a newline.
  [[nodiscard]] std::string line(const Screen& screen, int row) const;

 private:
  const platform::Terminal& terminal_;
};

}  // namespace tessarel::console
