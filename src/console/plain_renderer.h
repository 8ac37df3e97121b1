#pragma once

#include <string>

#include "console/screen.h"

namespace tessarel::console {

// The console without a terminal: each screen row that received text becomes one plain line of
// text (no escape sequences, no colours) once the cursor has left it, or at the end.
class PlainRenderer {
 public:
  explicit PlainRenderer(bool utf8) : utf8_(utf8) {}

  // The row's characters up to its last non-blank one, then a newline.
  [[nodiscard]] std::string line(const Screen& screen, int row) const;

 private:
  bool utf8_;
};

}  // namespace tessarel::console
