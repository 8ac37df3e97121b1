#pragma once

#include <string>
#include <string_view>

namespace tessarel::testing {

// The bytes that copying a display file writes after the header, computed the plain way: cut at
// the first byte 26, turn every line end (CR LF, or a CR alone) into CR LF, and end a last line
// that has no line end.
inline std::string expected_copy(std::string_view display) {
  display = display.substr(0, display.find('\x1a'));
  std::string copy;
  for (std::size_t i = 0; i < display.size(); ++i) {
    if (display[i] == '\r') {
      copy += "\r\n";
      if (i + 1 < display.size() && display[i + 1] == '\n') ++i;
    } else {
      copy += display[i];
    }
  }
  if (!display.empty() && display.back() != '\r' && !display.ends_with("\r\n")) copy += "\r\n";
  return copy;
}

}  // namespace tessarel::testing
