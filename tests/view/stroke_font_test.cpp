// Stroked fonts: a font file of our own making in the BGI stroked font layout, read back, and text
// drawn in it by the font style command's size and direction. The expected pixels are worked out
// from the glyphs' strokes and the sizes' ratios (3/5, 2/3, 3/4, 1/1, 4/3, 5/3, 2/1, 5/2, 3/1,
// 4/1).
#include "view/stroke_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "map_resources.h"
#include "support/temp_dir.h"
#include "test_font_file.h"
#include "view/resources.h"
#include "view/terminal.h"

namespace tessarel::view {
namespace {

using testing::test_font;

using Pixels = std::vector<std::pair<int, int>>;

Pixels run(int x0, int y0, int x1, int y1) {
  Pixels out;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) out.emplace_back(x, y);
  }
  return out;
}

Pixels lit(const Screen& s) {
  Pixels out;
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) {
      if (s.at(x, y) != 0) out.emplace_back(x, y);
    }
  }
  return out;
}

Pixels sorted(Pixels p) {
  std::sort(p.begin(), p.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
  });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  return p;
}

Pixels joined(std::initializer_list<Pixels> parts) {
  Pixels all;
  for (const Pixels& p : parts) all.insert(all.end(), p.begin(), p.end());
  return sorted(all);
}

TEST(StrokeFontFile, ReadsTheHeightsWidthsAndStrokes) {
  std::string reason;
  const std::optional<StrokeFont> font = StrokeFont::parse(test_font(), reason);
  ASSERT_TRUE(font) << reason;
  EXPECT_EQ(font->capital_top(), 10);
  EXPECT_EQ(font->baseline(), 0);
  EXPECT_EQ(font->descender(), -3);
  EXPECT_EQ(font->width('A'), 8);
  EXPECT_EQ(font->width('B'), 5);
  EXPECT_EQ(font->width('C'), 0);
  EXPECT_EQ(font->glyph('@'), nullptr);
  EXPECT_EQ(font->glyph('C'), nullptr);
  const std::vector<Stroke>* b = font->glyph('B');
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->size(), 2u);
  EXPECT_FALSE((*b)[0].draw);
  EXPECT_EQ((*b)[0].x, 0);
  EXPECT_EQ((*b)[0].y, -3);  // seven-bit two's complement
  EXPECT_TRUE((*b)[1].draw);
  EXPECT_EQ((*b)[1].x, 4);
  EXPECT_EQ((*b)[1].y, -3);
}

TEST(StrokeFontFile, RefusesWhatIsNoFontAndSurvivesOneCutShort) {
  std::string reason;
  for (const std::string& junk :
       {std::string(), std::string("MZ\x1A\x80"), std::string("PK no end of the description"),
        std::string("PK\x1A\x80\x00", 5), test_font().substr(0, 0x84)}) {
    EXPECT_FALSE(StrokeFont::parse(junk, reason)) << junk.size();
    EXPECT_FALSE(reason.empty());
  }
  // The stroke data cut off in the middle of a glyph: the glyph stops there.
  const std::string full = test_font();
  const std::optional<StrokeFont> cut = StrokeFont::parse(full.substr(0, full.size() - 3), reason);
  ASSERT_TRUE(cut);
  ASSERT_NE(cut->glyph('B'), nullptr);
  EXPECT_EQ(cut->glyph('B')->size(), 1u);
}

TEST(StrokeFontFile, SizesScaleByTheirRatios) {
  const std::vector<std::pair<int, int>> ratios = {{3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                                   {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};
  for (int size = 1; size <= 10; ++size) {
    const StrokeScale s = stroke_scale(size);
    EXPECT_EQ(s.multiply, ratios[static_cast<std::size_t>(size - 1)].first) << size;
    EXPECT_EQ(s.divide, ratios[static_cast<std::size_t>(size - 1)].second) << size;
  }
  EXPECT_EQ(stroke_scale(1).apply(10), 6);  // 30/5
  EXPECT_EQ(stroke_scale(1).apply(8), 4);   // 24/5 = 4.8, the fraction dropped
  EXPECT_EQ(stroke_font_file(1), "TRIP.CHR");
  EXPECT_EQ(stroke_font_file(2), "LITT.CHR");
  EXPECT_EQ(stroke_font_file(10), "BOLD.CHR");
  EXPECT_EQ(stroke_font_file(11), "");
}

struct TextCase {
  const char* commands;
  Pixels expected;
  const char* what;
};

TEST(StrokedText, DrawnBySizeAndDirectionHangingFromThePosition) {
  const std::vector<TextCase> cases = {
      // Size 4 (1/1) at 100,50: the capitals' top (10 units) on y 50, the baseline on y 60.
      {"Y01000400|@2S1EAB",
       joined({run(100, 50, 100, 60), run(100, 50, 106, 50), run(108, 63, 112, 63)}), "size 4"},
      // Size 7 (2/1): everything twice as large, 'B' 16 pixels on.
      {"Y01000700|@2S1EAB",
       joined({run(100, 50, 100, 70), run(100, 50, 112, 50), run(116, 76, 124, 76)}), "size 7"},
      // Size 1 (3/5): top 6, 'A' 18/5 = 3 wide, advance 24/5 = 4, descender -9/5 = -1.
      {"Y01000100|@2S1EAB",
       joined({run(100, 50, 100, 56), run(100, 50, 103, 50), run(104, 57, 106, 57)}), "size 1"},
      // Vertical, size 4, at 100,200: turned a quarter left, the capitals' top on x 100, the
      // baseline on x 110; the text runs upwards.
      {"Y01010400|@2S5KAB",
       joined({run(100, 200, 110, 200), run(100, 194, 100, 200), run(113, 188, 113, 192)}),
       "vertical size 4"},
  };
  for (const TextCase& c : cases) {
    testing::MapResources resources({{"TRIP.CHR", test_font()}}, {});
    Terminal t(resources);
    t.receive(std::string("!|*|c0E|") + c.commands + "\r\n");
    EXPECT_EQ(lit(t.screen()), c.expected) << c.what;
    EXPECT_TRUE(t.not_drawn().empty()) << c.what;
    for (const auto& [x, y] : c.expected) EXPECT_EQ(t.screen().at(x, y), 14) << c.what;
  }
}

TEST(StrokedText, MovesThePositionPastTheTextAndSkipsCharactersItHasNot) {
  testing::MapResources resources({{"TRIP.CHR", test_font()}}, {});
  Terminal t(resources);
  // "A?A" at 0,0 then "B" where the text ended: '?' has no glyph and takes no room.
  t.receive("!|*|Y01000400|@0000A?A|TB\r\n");
  const Pixels expected = joined(
      {run(0, 0, 0, 10), run(0, 0, 6, 0), run(8, 0, 8, 10), run(8, 0, 14, 0), run(16, 13, 20, 13)});
  EXPECT_EQ(lit(t.screen()), expected);
  EXPECT_EQ(resources.asked, std::vector<std::string>{"TRIP.CHR"});  // read once
}

TEST(StrokedText, WithoutTheFontFileTheTextIsListedAsNotDrawn) {
  testing::MapResources resources({{"TRIP.CHR", "PK but no font"}}, {});
  Terminal t(resources);
  t.receive("!|*|Y02000400|@0000AB|Y01000400|@0000AB|Y0B000400|@0000AB\r\n");
  EXPECT_EQ(lit(t.screen()), Pixels{});
  ASSERT_EQ(t.not_drawn().size(), 3u);
  EXPECT_EQ(t.not_drawn()[0],
            "text in stroked font 2 (LITT.CHR: not here; the picture may differ there)");
  EXPECT_EQ(t.not_drawn()[1].rfind("text in stroked font 1 (TRIP.CHR: no stroked font file", 0), 0u)
      << t.not_drawn()[1];
  EXPECT_EQ(t.not_drawn()[2],
            "text in stroked font 11 (no such font; the picture may differ there)");
}

TEST(FontFolder, FindsTheFileInAnyLetterCaseAndSaysWhyWhenItCannot) {
  const tessarel::testing::TempDir dir;
  dir.write("trip.chr", test_font());
  FolderResources folder(dir.path(), {});
  std::string where;
  const std::optional<std::string> found = folder.font_file("TRIP.CHR", where);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, test_font());
  EXPECT_FALSE(folder.font_file("SANS.CHR", where));
  EXPECT_EQ(where, "not found in " + dir.path().string());
  EXPECT_FALSE(folder.font_file("../trip.chr", where));
  EXPECT_FALSE(folder.icon_file("FACE.ICN", where));
  EXPECT_EQ(where, "no --icons folder named");
}

TEST(FontFolder, TakesAFileOfUpToOneMebibyteAndRefusesALargerOne) {
  const tessarel::testing::TempDir dir;
  const std::string largest(std::size_t{1} << 20, 'x');
  dir.write("BIG.CHR", largest);
  dir.write("HUGE.CHR", largest + "x");
  FolderResources folder(dir.path(), {});
  std::string where;
  const std::optional<std::string> big = folder.font_file("BIG.CHR", where);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->size(), largest.size());
  EXPECT_FALSE(folder.font_file("HUGE.CHR", where));
  EXPECT_EQ(where, "larger than any such file, in " + dir.path().string());
}

}  // namespace
}  // namespace tessarel::view
