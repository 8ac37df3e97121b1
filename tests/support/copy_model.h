#pragma once

#include <algorithm>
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

// The copy line by line, with the limit on a line's length: the lines up to the first one longer
// than the limit are copied, and that line ends the copy with run-time error 15.
struct CopyOutcome {
  std::string bytes;
  int error = 0;
};

inline CopyOutcome expected_copy_within_limit(std::string_view display, std::size_t limit = 32750) {
  display = display.substr(0, display.find('\x1a'));
  CopyOutcome outcome;
  std::size_t start = 0;
  while (start < display.size()) {
    const std::size_t end = std::min(display.find('\r', start), display.size());
    std::size_t next = end + 1;                                  // past the CR
    if (next < display.size() && display[next] == '\n') ++next;  // and a LF right after it
    if (end - start > limit) {
      outcome.error = 15;
      return outcome;
    }
    outcome.bytes.append(display.substr(start, end - start)).append("\r\n");
    start = next;
  }
  return outcome;
}

}  // namespace tessarel::testing
