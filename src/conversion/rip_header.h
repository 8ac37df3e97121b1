#pragma once

#include <string_view>

#include "strings/string_space.h"
#include "strings/string_value.h"

namespace tessarel::conversion {

// The RIPscrip scene written in front of the display file's lines: clear the mouse fields and
// windows, set a text window of columns 4-85 and rows 4-37, a button style of 620 x 15 pixels,
// a title button at the top (labelled with the configuration's title text, between the head and
// the tail of line 3), a credit button at the bottom, and two filled side bars.
inline constexpr std::string_view kHeaderLine1 = "@NOPAUSE@";
inline constexpr std::string_view kHeaderLine2 =
    "!|1K|*|w04042D1101|1BH80F0200LS050E000B080900000E050000H8|Y00000100";
inline constexpr std::string_view kHeaderLine3Head = "!|1U060900000000<>";
inline constexpr std::string_view kHeaderLine3Tail = "<>";
inline constexpr std::string_view kHeaderLine4 =
    "!|1U068O00000000<>Tessarel 1.0 From VELMORA Software<>|c0B|W00|=00000001";
inline constexpr std::string_view kHeaderLine5 =
    "!|P05000W008G0K8G0K0W0K0W|P05GY0WGY8GHI8GHI0WHI0W|S0109|F0D3B0B|FHA3S0B|#|#|#";

// The bytes that a RIPscrip text parameter writes after a backslash: the backslash, "|" and "!".
// A terminal then reads them as bytes of the text, so that a "|" cannot end the command and start
// another. Every other byte is written as it is.
inline constexpr std::string_view kEscapedInRipText = "\\|!";

// The text as a RIPscrip text parameter, a new temporary: 15 when the bytes written would be more
// than 32750.
strings::StringValue rip_text(strings::StringSpace& space, const strings::StringValue& text);

}  // namespace tessarel::conversion
