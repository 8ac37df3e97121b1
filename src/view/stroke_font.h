#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel::view {

// One step of a stroked glyph: move the pen to x,y, or draw a line from the pen to x,y, in the
// font's own units (y grows upwards from the baseline's origin).
struct Stroke {
  bool draw;
  int x;
  int y;
};

// A stroked font as the BGI .CHR files hold it: a header ("PK", a description ended by byte 26,
// the header's size), then at that offset the font block: '+', the number of glyphs, the first
// character, the offset of the stroke data, the heights of the capitals, the baseline and the
// descenders, a table of offsets to each glyph's strokes and a table of widths. Each stroke is two
// bytes, each with an op bit on top and a 7-bit signed coordinate below: op bits 1,0 move, 1,1
// draw, 0,0 end the glyph (0,1, a fill hint, ends it too: it draws nothing).
class StrokeFont {
 public:
  // Reads a font from a file's bytes; nothing (and `reason`) when they are not such a font.
  static std::optional<StrokeFont> parse(std::string_view bytes, std::string& reason);

  // Heights above the origin (descender below zero).
  [[nodiscard]] int capital_top() const { return capital_top_; }
  [[nodiscard]] int baseline() const { return baseline_; }
  [[nodiscard]] int descender() const { return descender_; }
  // The glyph of a character, or null when the font has none for it.
  [[nodiscard]] const std::vector<Stroke>* glyph(std::uint8_t character) const;
  // The advance of a character in font units (0 when the font has no glyph for it).
  [[nodiscard]] int width(std::uint8_t character) const;

 private:
  int first_ = 0;
  int capital_top_ = 0;
  int baseline_ = 0;
  int descender_ = 0;
  std::vector<int> widths_;
  std::vector<std::vector<Stroke>> glyphs_;
};

// The scale of stroked text of a font style size 1-10, as a ratio: 3/5, 2/3, 3/4, 1/1, 4/3, 5/3,
// 2/1, 5/2, 3/1, 4/1 of the font's units.
struct StrokeScale {
  int multiply;
  int divide;
  [[nodiscard]] int apply(int units) const { return units * multiply / divide; }
};
StrokeScale stroke_scale(int size);

// The file name of stroked font 1-10 of the font style command (TRIP.CHR ... BOLD.CHR); empty for
// any other number.
std::string_view stroke_font_file(int font);

}  // namespace tessarel::view
