#pragma once
// A stroked font file of our own making, in the BGI stroked font layout, for the tests.

#include <string>
#include <vector>

namespace tessarel::view::testing {

struct Step {
  bool draw;
  int x;
  int y;
};

struct GlyphSpec {
  int width;
  std::vector<Step> steps;
};

inline void u16(std::string& out, int value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// A stroked font file: header, font block, offsets, widths, strokes (each glyph ended by 0,0).
inline std::string font_file(char first, int capital_top, int baseline, int descender,
                             const std::vector<GlyphSpec>& glyphs) {
  std::string strokes;
  std::vector<int> offsets;
  for (const GlyphSpec& g : glyphs) {
    offsets.push_back(static_cast<int>(strokes.size()));
    for (const Step& s : g.steps) {
      strokes.push_back(static_cast<char>(0x80 | (s.x & 0x7F)));
      strokes.push_back(static_cast<char>((s.draw ? 0x80 : 0) | (s.y & 0x7F)));
    }
    strokes.append(2, '\0');
  }
  const int count = static_cast<int>(glyphs.size());
  std::string block = "+";
  u16(block, count);
  block.push_back('\0');
  block.push_back(first);
  u16(block, 16 + (3 * count));
  block.push_back('\0');
  block.push_back(static_cast<char>(capital_top));
  block.push_back(static_cast<char>(baseline));
  block.push_back(static_cast<char>(descender));
  block += "TEST";
  block.push_back('\0');
  for (const int o : offsets) u16(block, o);
  for (const GlyphSpec& g : glyphs) block.push_back(static_cast<char>(g.width));
  block += strokes;

  std::string file =
      "PK\x08\x08"
      "BGI Stroked Font V1.1 - test font\x1A";
  u16(file, 0x80);
  file += "TEST";
  u16(file, static_cast<int>(block.size()));
  file.push_back('\1');
  file.push_back('\0');
  u16(file, 0x0100);
  file.resize(0x80, '\0');
  return file + block;
}

// 'A': up the left side 10 units and right 6 along the top, 8 wide. 'B': a stroke along the
// descender line 3 units down, from 0 to 4, 5 wide.
inline std::string test_font() {
  return font_file(
      'A', 10, 0, -3,
      {{8, {{false, 0, 0}, {true, 0, 10}, {true, 6, 10}}}, {5, {{false, 0, -3}, {true, 4, -3}}}});
}

}  // namespace tessarel::view::testing
