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

// The five header lines with this title as typed, each ended by CR LF.
inline std::string rip_header(std::string_view title) {
  std::string bytes;
  for (const std::string_view line : {conversion::kHeaderLine1, conversion::kHeaderLine2}) {
    bytes.append(line).append("\r\n");
  }
  bytes.append(conversion::kHeaderLine3Head).append(escaped_title(title));
  bytes.append(conversion::kHeaderLine3Tail);
  bytes.append("\r\n");
  for (const std::string_view line : {conversion::kHeaderLine4, conversion::kHeaderLine5}) {
    bytes.append(line).append("\r\n");
  }
  return bytes;
}

// The whole RIP file that converting this display file gives.
inline std::string expected_rip(std::string_view title, std::string_view display) {
  return rip_header(title) + expected_copy(display);
}

}  // namespace tessarel::testing
