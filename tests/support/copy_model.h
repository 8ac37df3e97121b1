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

// The copy's bytes (lines ended by CR LF, none holding a CR) as an ANSI terminal `columns` wide
// would lay each line out, the plain way: a byte drawn while the cursor stands past the last column
// ends the RIP line before it. Column moves: ESC [ ... C, D, H, f, G, s, u; TAB, BS. Bytes drawn:
// all but BEL, BS, TAB, LF, ESC and 26.
inline std::string fitted_copy(std::string_view copy, int columns) {
  std::string fitted;
  int saved = 1;
  // Parameter `index` of "1;2;3", 0 when it is missing or empty.
  const auto number = [](std::string_view parameters, int index) {
    int value = 0;
    int at = 0;
    for (const char c : parameters) {
      if (c == ';') {
        ++at;
      } else if (at == index) {
        value = std::min(value * 10 + (c - '0'), 100000);
      }
    }
    return value;
  };
  for (std::size_t start = 0; start < copy.size();) {
    const std::size_t end = copy.find("\r\n", start);
    const std::string_view line = copy.substr(start, end - start);
    start = end + 2;
    int column = 1;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto byte = static_cast<unsigned char>(line[i]);
      if (byte == 27 && i + 1 < line.size() && line[i + 1] == '[') {
        std::size_t last = i + 2;
        while (last < line.size() && line[last] >= 0x20 && line[last] <= 0x3f) ++last;
        const std::string_view parameters = line.substr(i + 2, last - i - 2);
        const bool complete = last < line.size() && line[last] >= 0x40 && line[last] <= 0x7e;
        if (complete && parameters.find_first_not_of("0123456789;") == std::string_view::npos) {
          const int n = std::max(number(parameters, 0), 1);
          switch (line[last]) {
            case 'C':
              column = std::min(column + n, columns);
              break;
            case 'D':
              column = std::max(column - n, 1);
              break;
            case 'H':
            case 'f':
              column = std::clamp(number(parameters, 1), 1, columns);
              break;
            case 'G':
              column = std::min(n, columns);
              break;
            case 's':
              saved = column;
              break;
            case 'u':
              column = saved;
              break;
            default:
              break;
          }
        }
        const std::size_t length = (complete ? last + 1 : last) - i;
        fitted.append(line.substr(i, length));
        i += length - 1;
      } else if (byte == 27) {
        fitted.append(line.substr(i, 2));  // ESC and the byte after it, if any
        ++i;
      } else if (byte == 9) {
        column = std::min(column + 8 - (column - 1) % 8, columns);
        fitted += line[i];
      } else if (byte == 8) {
        column = std::max(column - 1, 1);
        fitted += line[i];
      } else if (byte == 7 || byte == 10) {
        fitted += line[i];
      } else {
        if (column > columns) {
          fitted += "\r\n";
          column = 1;
        }
        ++column;
        fitted += line[i];
      }
    }
    fitted += "\r\n";
  }
  return fitted;
}

}  // namespace tessarel::testing
