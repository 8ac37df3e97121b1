#pragma once

#include <array>
#include <cstdint>

namespace tessarel::view {

// One character of the 8x8 bitmap font: eight rows from the top, the leftmost pixel in the
// most significant bit.
using Glyph8x8 = std::array<std::uint8_t, 8>;

// One character of the 8x14 font of the text window's sizes 2-4, the same way.
using Glyph8x14 = std::array<std::uint8_t, 14>;

// The 256 CP437 characters of the IBM 8x8 and 8x14 faces, as Debian's console-data package
// ships them (generated into font_8x8.cpp by font/make_font_table.py).
extern const std::array<Glyph8x8, 256> kFont8x8;
extern const std::array<Glyph8x14, 256> kFont8x14;

// The 7-pixel faces of the text window's sizes 1 (7x8) and 3 (7x14) keep the left seven columns
// of each 8x8 or 8x14 glyph. The IBM face leaves its eighth column empty in every letter and digit,
// so only the line, block and a few symbol glyphs lose a column.
inline constexpr std::uint8_t kSevenColumnMask = 0xFE;

// Whether glyph `c` is 0xC7, 0xB7 or 0xBD, the three that seven_column_row (below) draws
// otherwise than as their left seven columns.
inline constexpr bool changes_in_seven_columns(unsigned char c) {
  return c == 0xC7 || c == 0xB7 || c == 0xBD;
}

// A row of glyph `c` as the 7-pixel faces draw it: its left seven columns. Three pairs of glyphs
// with a double vertical line differ only in the eighth column, where a single line runs on to
// the next cell: 0xC7 from 0xBA, 0xD2 from 0xB7, 0xD0 from 0xBD. In seven columns 0xC7 shows its
// line across the gap between the two strokes instead, and the corners 0xB7 and 0xBD end their
// line on the right stroke's inner column, a pixel short of the cell's edge. No other glyph
// changes.
inline constexpr std::uint8_t seven_column_row(unsigned char c, std::uint8_t row) {
  const auto kept = static_cast<std::uint8_t>(row & kSevenColumnMask);
  if (!changes_in_seven_columns(c)) return kept;
  if (c == 0xC7 && (row & 1U) != 0) return static_cast<std::uint8_t>(kept | 0x08U);
  if ((c == 0xB7 || c == 0xBD) && row == 0xFE) return 0xFC;
  return kept;
}

}  // namespace tessarel::view
