#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace tessarel::testing {

// Whether a lone LF ends a line of this data too: when its first line end is a LF, met before
// any CR. Otherwise only a CR does, taking a LF right after it along.
inline bool line_feeds_end_lines(std::string_view data) {
  const std::size_t first = data.find_first_of("\r\n");
  return first != std::string_view::npos && data[first] == '\n';
}

// The bytes that copying a display file writes after the header, computed the plain way: cut at
// the first byte 26, turn every line end (CR LF, or a CR alone, or in a file whose first line end
// is a LF, a LF alone) into CR LF, and end a last line that has no line end.
inline std::string expected_copy(std::string_view display) {
  display = display.substr(0, display.find('\x1a'));
  const bool lf_ends = line_feeds_end_lines(display);
  std::string copy;
  for (std::size_t i = 0; i < display.size(); ++i) {
    if (display[i] == '\r') {
      copy += "\r\n";
      if (i + 1 < display.size() && display[i + 1] == '\n') ++i;
    } else if (display[i] == '\n' && lf_ends) {
      copy += "\r\n";
    } else {
      copy += display[i];
    }
  }
  const bool ended =
      display.ends_with('\r') || display.ends_with("\r\n") || (lf_ends && display.ends_with('\n'));
  if (!display.empty() && !ended) copy += "\r\n";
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
  const std::string_view line_ends = line_feeds_end_lines(display) ? "\r\n" : "\r";
  CopyOutcome outcome;
  std::size_t start = 0;
  while (start < display.size()) {
    const std::size_t end = std::min(display.find_first_of(line_ends, start), display.size());
    std::size_t next = end + 1;  // past the line end, and a LF right after a CR
    if (end < display.size() && display[end] == '\r' && next < display.size() &&
        display[next] == '\n') {
      ++next;
    }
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
