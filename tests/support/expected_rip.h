#pragma once

#include <string>
#include <string_view>

#include "conversion/rip_header.h"
#include "support/copy_model.h"

namespace tessarel::testing {

// The title as line 3 holds it: a backslash, "|" and "!" each after a backslash.
inline std::string escaped_title(std::string_view title) {
  std::string written;
  for (const char byte : title) {
    if (byte == '\\' || byte == '|' || byte == '!') written += '\\';
    written += byte;
  }
  return written;
}

// The five header lines with this line 3 (as written, title and all), each ended by CR LF.
inline std::string rip_header_with_line3(std::string_view line3) {
  std::string bytes;
  for (const std::string_view line : {conversion::kHeaderLine1, conversion::kHeaderLine2, line3,
                                      conversion::kHeaderLine4, conversion::kHeaderLine5}) {
    bytes.append(line).append("\r\n");
  }
  return bytes;
}

// The five header lines with this title as typed.
inline std::string rip_header(std::string_view title) {
  std::string line3(conversion::kHeaderLine3Head);
  line3.append(escaped_title(title)).append(conversion::kHeaderLine3Tail);
  return rip_header_with_line3(line3);
}

// The whole RIP file that converting this display file gives.
inline std::string expected_rip(std::string_view title, std::string_view display) {
  return rip_header(title) + expected_copy(display);
}

}  // namespace tessarel::testing
