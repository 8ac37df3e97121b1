#pragma once

#include <cstdint>
#include <string>

namespace tessarel::console {

// The character the PC screen shows for a byte (code page 437), as a Unicode code point. Every
// byte has a picture, the low bytes 1-31 and 127 included; byte 0 shows as a blank.
[[nodiscard]] char32_t cp437_to_unicode(std::uint8_t byte) noexcept;

// Appends a code point in UTF-8.
void append_utf8(std::string& out, char32_t code_point);

// Appends what a terminal must receive to show the byte's character: its UTF-8 form when the
// terminal speaks UTF-8; otherwise the byte itself, except the bytes a terminal would act on
// instead of showing (C0 and C1 controls, DEL), which show as '?'.
void append_glyph(std::string& out, std::uint8_t byte, bool utf8);

}  // namespace tessarel::console
