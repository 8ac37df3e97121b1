// Drawing commands against their definitions: polygon outlines and fills at sample points, a
// flood fill stopped by its border colour, line patterns from the line's upper end, fill
// patterns fixed to the screen, the viewport's origin and clipping, XOR mode.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "view/font_8x8.h"
#include "view_test_support.h"

namespace tessarel::view {
namespace {

std::string scene(const std::string& commands) { return "!|*|" + commands + "\r\n"; }

int at(const Terminal& t, int x, int y) { return t.screen().at(x, y); }

TEST(Polygon, OutlineRunsThroughEveryVertexAndClosesWithoutFilling) {
  // A rectangle (10,10)-(50,40) as four points and a 45-degree triangle, in colour 12.
  const Terminal t = testing::drawn(scene("c0C|P040A0A1E0A1E140A14|P031S1S2W1S1S2W"));
  for (int x = 10; x <= 50; ++x) {
    EXPECT_EQ(at(t, x, 10), 12) << x;
    EXPECT_EQ(at(t, x, 40), 12) << x;
  }
  for (int y = 10; y <= 40; ++y) {
    EXPECT_EQ(at(t, 10, y), 12) << y;
    EXPECT_EQ(at(t, 50, y), 12) << y;
  }
  EXPECT_EQ(at(t, 30, 25), 0);  // not filled
  EXPECT_EQ(at(t, 9, 10), 0);
  EXPECT_EQ(at(t, 51, 40), 0);
  // Triangle (64,64),(104,64),(64,104): its closing edge is the diagonal x + y = 168.
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(at(t, 64 + i, 104 - i), 12) << i;
  EXPECT_EQ(at(t, 90, 90), 0);
  EXPECT_EQ(at(t, 70, 70), 0);
}

TEST(FilledPolygon, InsideTakesTheFillOutsideStaysTheOutlineIsTheColour) {
  // Triangle (100,100),(200,100),(100,200), outline 14, solid fill 2.
  const Terminal t = testing::drawn(scene("c0E|S0102|p032S2S5K2S2S5K"));
  for (const auto& [x, y] : {std::pair{110, 110}, {150, 120}, {105, 190}, {190, 105}}) {
    EXPECT_EQ(at(t, x, y), 2) << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{160, 160}, {99, 150}, {150, 99}, {201, 101}}) {
    EXPECT_EQ(at(t, x, y), 0) << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{100, 150}, {150, 100}, {150, 150}, {120, 180}}) {
    EXPECT_EQ(at(t, x, y), 14) << x << "," << y;
  }
}

TEST(FilledPolygon, RegionsInsideTwiceStayUnfilled) {
  // A five-pointed star drawn in one stroke around (200,150): its points are inside once, its
  // centre pentagon twice (even-odd), so the centre keeps the background.
  const Terminal t = testing::drawn(scene("c0F|S0103|p055K1Y495Z7O3H3G3H6V5Z"));
  EXPECT_EQ(at(t, 200, 150), 0);  // the centre
  EXPECT_EQ(at(t, 200, 85), 3);   // the top point
  EXPECT_EQ(at(t, 140, 127), 3);  // the left point
  EXPECT_EQ(at(t, 200, 60), 0);   // outside
}

TEST(FilledPolygon, EdgesAreWalkedFromTheirUpperEndAndTheFillStaysInsideALeftEdge) {
  // Triangle (10,0),(40,0),(3,20), outline 14, fill 2. The left edge, from (10,0) down to
  // (3,20), crosses row y at 10 + (-7y/20) cut towards zero: row 1 at 10, row 10 at 7, row 19
  // at 4. Its outline pixel is at 10 - 7y/20 rounded, halves going on down (10, 6, 3): no fill to
  // the left of it.
  const Terminal t = testing::drawn(scene("c0E|S0102|p030A001400030K"));
  for (const auto& [y, edge] : {std::pair{1, 10}, {10, 6}, {19, 3}}) {
    EXPECT_EQ(at(t, edge - 1, y), 0) << y;
    EXPECT_EQ(at(t, edge, y), 14) << y;
  }
  EXPECT_EQ(at(t, 7, 10), 2);  // the fill from the crossing on
  EXPECT_EQ(at(t, 11, 1), 2);
  for (int x = 10; x <= 40; ++x) EXPECT_EQ(at(t, x, 0), 14) << x;  // the top edge, row 0
}

TEST(FilledPolygon, MoreThan512PointsAreListedAsNotDrawn) {
  // 513 points (E9): the terminals draw no such polygon, filled or not.
  const Terminal t = testing::drawn(scene("c0E|pE90A0A1E0A1E14|PE90A0A1E0A1E14|p030A0A1E0A1E14"));
  EXPECT_EQ(t.not_drawn(), (std::vector<std::string>{"p with more than 512 points",
                                                     "P with more than 512 points"}));
  EXPECT_EQ(at(t, 10, 10), 14);  // the three-point one is drawn
}

TEST(FloodFill, StopsAtItsBorderColourAndLeavesTheBorder) {
  // A rectangle in colour 4 with a line of colour 1 across it; fill inside with border 4.
  const Terminal t =
      testing::drawn(scene("c04|R0A0A2S1E|c01|L0F0U2N0U|S010E|F1414"
                           "04"));
  EXPECT_EQ(at(t, 50, 20), 14);  // above the blue line
  EXPECT_EQ(at(t, 50, 40), 14);  // below it: the blue line is no border
  EXPECT_EQ(at(t, 50, 30), 14);  // the blue line itself is filled over
  EXPECT_EQ(at(t, 10, 20), 4);   // the border stays
  EXPECT_EQ(at(t, 100, 50), 4);
  EXPECT_EQ(at(t, 5, 5), 0);  // outside
  EXPECT_EQ(at(t, 101, 20), 0);
}

TEST(FloodFill, SeededOnTheBorderColourDoesNothing) {
  const Terminal t = testing::drawn(scene("c04|R0A0A2S1E|S010E|F0A0A04"));
  EXPECT_EQ(at(t, 50, 20), 0);
  EXPECT_EQ(at(t, 0, 0), 0);
}

TEST(FloodFill, PaintsThePatternFixedToTheScreen) {
  // Pattern 9 (CC 33 CC 33 ...) in colour 5 over the whole screen: pixel x,y takes bit x%8 of
  // row y%8, inactive pixels get colour 0.
  const Terminal t = testing::drawn(scene("S0905|F0A0A0F"));
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int row = (y % 2 == 0) ? 0xCC : 0x33;
      EXPECT_EQ(at(t, x, y), ((row >> (7 - (x % 8))) & 1) ? 5 : 0) << x << "," << y;
    }
  }
}

TEST(FloodFill, FillsTheSameRegionAgainAndLeavesTheScreensLastPixel) {
  // The rectangle of the first test filled in 14, then again in 2 from another seed; then the
  // whole screen outside it in 3, which leaves the lower right corner, (639,349), unfilled.
  const Terminal t =
      testing::drawn(scene("c04|R0A0A2S1E|S010E|F1414"
                           "04|S0102|F1F1404|S0103|F0101"
                           "04"));
  EXPECT_EQ(at(t, 50, 20), 2);
  EXPECT_EQ(at(t, 11, 11), 2);
  EXPECT_EQ(at(t, 99, 49), 2);
  EXPECT_EQ(at(t, 10, 10), 4);
  EXPECT_EQ(at(t, 0, 0), 3);
  EXPECT_EQ(at(t, 638, 349), 3);
  EXPECT_EQ(at(t, 639, 348), 3);
  EXPECT_EQ(at(t, 639, 349), 0);
}

TEST(Bar, ThePatternStaysFixedToTheScreenWhereTheViewportStartsAndCutsIt) {
  // The screen in colour 1, then pattern 4 (slashes: E0 C1 83 07 0E 1C 38 70) in colour 5 as
  // bars larger than two viewports, (13,5)-(33,9) and (21,21)-(26,22): each row of a bar starts
  // off the pattern's eight-pixel phase and is cut at the viewport's right side. '1' is left
  // as it was, '5' and '0' are the pattern's set and clear pixels.
  const Terminal t =
      testing::drawn(scene("S0101|B0000HR9P|v0D050X09|S0405|B00001414|v0L0L0Q0M|B00000909"));
  const auto expect_rows = [&](int left, int top, const std::vector<std::string>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        const int x = left + static_cast<int>(c);
        const int y = top + static_cast<int>(r);
        EXPECT_EQ(at(t, x, y), rows[r][c] - '0') << x << "," << y;
      }
    }
  };
  expect_rows(12, 4,
              {"11111111111111111111111", "15000005550000055500001", "10000055500000555000001",
               "10000555000005550000051", "10005550000055500000551", "10055500000555000005551",
               "11111111111111111111111"});
  expect_rows(20, 20, {"11111111", "15000001", "10000051", "11111111"});
}

TEST(Line, PatternsStartAtTheUpperEnd) {
  // Dotted (3333: 0011 repeated) from (10,20) to (10,5), drawn from the upper end y=5.
  const Terminal t = testing::drawn(scene("c0F|=01000001|L0A0K0A05"));
  for (int y = 5; y <= 20; ++y) {
    const int bit = (0x3333 >> (15 - (y - 5))) & 1;
    EXPECT_EQ(at(t, 10, y), bit ? 15 : 0) << y;
  }
}

TEST(Line, ThickLinesAreThreePixelsAcrossTheirMinorAxis) {
  const Terminal t = testing::drawn(scene("c0F|=00000003|L0A0A1E0A|L2S0A2S1E"));
  for (int x = 10; x <= 50; ++x) {
    EXPECT_EQ(at(t, x, 9), 15);
    EXPECT_EQ(at(t, x, 11), 15);
    EXPECT_EQ(at(t, x, 12), 0);
  }
  for (int y = 10; y <= 50; ++y) {
    EXPECT_EQ(at(t, 99, y), 15);
    EXPECT_EQ(at(t, 101, y), 15);
  }
}

TEST(Viewport, CoordinatesAreRelativeToItAndDrawingIsCut) {
  // Viewport (100,100)-(150,150); a line from (0,10) to (200,10) of it lies at y=110 from
  // x=100 to 150.
  const Terminal t = testing::drawn(scene("v2S2S4646|c0F|L000A5K0A"));
  EXPECT_EQ(at(t, 100, 110), 15);
  EXPECT_EQ(at(t, 150, 110), 15);
  EXPECT_EQ(at(t, 99, 110), 0);
  EXPECT_EQ(at(t, 151, 110), 0);
  EXPECT_EQ(at(t, 0, 10), 0);
  // A viewport of all zeros draws nothing.
  const Terminal off = testing::drawn(scene("v00000000|c0F|L000A5K0A|S010F|B00001010"));
  for (int x = 0; x < 200; ++x) EXPECT_EQ(at(off, x, 10), 0);
}

TEST(WriteMode, XorTwiceLeavesNothing) {
  const Terminal t = testing::drawn(scene("c0F|W01|L0A0A1E1E|L0A0A1E1E|W00|L0A1E1E1E"));
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(at(t, 10 + i, 10 + i), i == 40 ? 15 : 0) << i;
  EXPECT_EQ(at(t, 20, 50), 15);
}

TEST(Text, DrawsTheFontsGlyphsInTheColourAtThePosition) {
  const Terminal t = testing::drawn(scene("c0D|@0A0AH|TI"));
  // 'H' at (10,10), then 'I' right after it at x=18.
  EXPECT_EQ(at(t, 10, 10), 13);
  EXPECT_EQ(at(t, 10, 16), 13);
  EXPECT_EQ(at(t, 10, 17), 0);
}

TEST(Text, VerticalTextRunsUpFromBelowThePositionAndLeftOfIt) {
  // Direction 1, size 1, at (40,100): each glyph turned a quarter left, so its row r is the
  // column 32 + r and its column c the row 107 - c; the next glyph is the cell above (99 - c).
  const Terminal t = testing::drawn(scene("c0D|Y00010100|@142SHI"));
  const auto glyph_on = [](unsigned char ch, int c, int r) {
    return ((kFont8x8[ch][static_cast<std::size_t>(r)] >> (7 - c)) & 1) != 0;
  };
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(at(t, 32 + r, 107 - c), glyph_on('H', c, r) ? 13 : 0) << c << "," << r;
      EXPECT_EQ(at(t, 32 + r, 99 - c), glyph_on('I', c, r) ? 13 : 0) << c << "," << r;
    }
  }
  for (int y = 80; y < 120; ++y) {
    EXPECT_EQ(at(t, 40, y), 0) << y;  // nothing right of the position
    EXPECT_EQ(at(t, 31, y), 0) << y;
  }
}

}  // namespace
}  // namespace tessarel::view
