// Curves and slices against their definitions: the Bezier curve's points at t = i/segments with
// their fractions dropped, pie slices between their angles.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "view_test_support.h"

namespace tessarel::view {
namespace {

std::string scene(const std::string& commands) { return "!|*|" + commands + "\r\n"; }

TEST(Bezier, JoinsTheCurvesPointsWithTheirFractionsDropped) {
  // Controls (100,100) (110,70) (125,70) (140,100), 4 segments. With B(t) = (1-t)^3 P0 +
  // 3t(1-t)^2 P1 + 3t^2(1-t) P2 + t^3 P3:
  //   t = 1/4: (6935/64, 5320/64) = (108.36, 83.13) -> (108, 83)
  //   t = 1/2: (945/8, 620/8)     = (118.13, 77.5)  -> (118, 77)
  //   t = 3/4: (8245/64, 5320/64) = (128.83, 83.13) -> (128, 83)
  const Terminal t = testing::drawn(scene("c0E|Z2S2S321Y3H1Y3W2S04"));
  for (const auto& [x, y] : {std::pair{100, 100}, {108, 83}, {118, 77}, {128, 83}, {140, 100}}) {
    EXPECT_EQ(t.screen().at(x, y), 14) << x << "," << y;
  }
  // Where the points would fall if rounded: (118,78) and (129,83) are on no segment.
  EXPECT_EQ(t.screen().at(118, 78), 0);
  EXPECT_EQ(t.screen().at(129, 83), 0);
  // The chord's middle is not drawn: the curve bows away from it.
  EXPECT_EQ(t.screen().at(120, 100), 0);
}

TEST(Bezier, NoSegmentsDrawNothing) {
  const Terminal t = testing::drawn(scene("c0E|Z2S2S321Y3H1Y3W2S00"));
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) ASSERT_EQ(t.screen().at(x, y), 0) << x << "," << y;
  }
}

int lit(const Terminal& t) {
  int count = 0;
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) count += t.screen().at(x, y) != 0 ? 1 : 0;
  }
  return count;
}

TEST(PieSlice, RunsFromTheSmallerAngleToTheLargerWhicheverComesFirst) {
  // Centre 100,100, radius 40, outline 14, solid fill 2, angles 108 and 72 in both orders: the
  // 36 degrees about the upward direction, not the 324 degrees around the rest.
  for (const char* angles : {"3020", "2030"}) {
    const Terminal t = testing::drawn(scene(std::string("c0E|S0102|i2S2S") + angles + "1414"));
    EXPECT_EQ(t.screen().at(100, 75), 2) << angles;   // 25 up, inside the slice
    EXPECT_EQ(t.screen().at(100, 120), 0) << angles;  // 20 down
    EXPECT_EQ(t.screen().at(120, 100), 0) << angles;  // 20 right
    EXPECT_EQ(t.screen().at(100, 60), 14) << angles;  // the arc at 90 degrees
  }
}

TEST(PieSlice, AWholeTurnIsAFilledEllipseAndNoTurnADot) {
  // 0 to 360 degrees, radius 40 (31 high on this screen): filled like an ellipse.
  const Terminal whole = testing::drawn(scene("c0E|S0102|I2S2S00A014"));
  EXPECT_EQ(whole.screen().at(100, 120), 2);
  EXPECT_EQ(whole.screen().at(80, 90), 2);
  EXPECT_EQ(whole.screen().at(120, 110), 2);
  EXPECT_EQ(whole.screen().at(140, 100), 14);  // the outline at 0 degrees
  EXPECT_EQ(whole.screen().at(100, 69), 14);   // and at 90 (31 up)
  EXPECT_EQ(whole.screen().at(100, 67), 0);
  // 45 to 45 degrees: a dot at the centre, in the colour.
  const Terminal none = testing::drawn(scene("c0E|S0102|i2S2S19191414"));
  EXPECT_EQ(none.screen().at(100, 100), 14);
  EXPECT_EQ(lit(none), 1);
}

TEST(Circle, ItsHeightIsTheRadiusTimes7750Over10000WithTheFractionDropped) {
  // Radius 10 at 100,100: 7 high (77500/10000 = 7.75), not 8. Radius 2 at 200,100: 1 high
  // (1.55). Radius 4 at 300,100: 3 high (3.1).
  const Terminal t = testing::drawn(scene("c0E|C2S2S0A|C5K2S02|C8C2S04"));
  for (const auto& [x, top, bottom] : {std::tuple{100, 93, 107}, {200, 99, 101}, {300, 97, 103}}) {
    EXPECT_EQ(t.screen().at(x, top), 14) << x;
    EXPECT_EQ(t.screen().at(x, bottom), 14) << x;
    EXPECT_EQ(t.screen().at(x, top - 1), 0) << x;
    EXPECT_EQ(t.screen().at(x, bottom + 1), 0) << x;
  }
  EXPECT_EQ(t.screen().at(90, 100), 14);  // 10 wide either side
  EXPECT_EQ(t.screen().at(110, 100), 14);
  EXPECT_EQ(t.screen().at(89, 100), 0);
}

// The 7x7 pixels around 100,100, rows from the top separated by spaces, '#' for lit.
std::string around_centre(const Terminal& t) {
  std::string rows;
  for (int y = 97; y <= 103; ++y) {
    if (!rows.empty()) rows += ' ';
    for (int x = 97; x <= 103; ++x) rows += t.screen().at(x, y) != 0 ? '#' : '.';
  }
  return rows;
}

TEST(SmallEllipse, ARadiusOf0CountsAs1AndRadii1And1AreTheCentrePixel) {
  // Each at 100,100. The quadrant of an ellipse of radii a, b runs from (0,b) to (a,0) through
  // the pixels nearest it; radii of 0 are taken as 1, and 1 by 1 is the centre pixel alone.
  // Circles are b = r * 7750 / 10000 high: radius 1 is 1 by 0, so the dot; 2 is 2 by 1; 3 is
  // 3 by 2. An oval 0 by 3 is 1 by 3: (0,3), then (1,2) (1,1) (1,0). Arcs keep the pixels
  // between their angles; the dot is on every arc of its ellipse.
  const std::string dot = "....... ....... ....... ...#... ....... ....... .......";
  const std::vector<std::pair<std::string, std::string>> cases{
      {"C2S2S00", dot},        // circle, radius 0
      {"C2S2S01", dot},        // circle, radius 1
      {"O2S2S00A00101", dot},  // oval 1 by 1
      {"o2S2S0001", dot},      // filled oval 0 by 1
      {"A2S2S2K5001", dot},    // arc of radius 1, 90 to 180 degrees
      {"C2S2S02", "....... ....... ..###.. .#...#. ..###.. ....... ......."},
      {"C2S2S03", "....... ..###.. .#...#. #.....# .#...#. ..###.. ......."},
      {"O2S2S00A00003", "...#... ..#.#.. ..#.#.. ..#.#.. ..#.#.. ..#.#.. ...#..."},
      {"O2S2S00A00300", "....... ....... .#####. #.....# .#####. ....... ......."},
      {"A2S2S002K03", "....... ...##.. .....#. ......# ....... ....... ......."},  // 0-90
  };
  for (const auto& [command, expected] : cases) {
    EXPECT_EQ(around_centre(testing::drawn(scene("c0E|" + command))), expected) << command;
  }
}

TEST(ThickCircle, ThreePixelsAcrossOnTheAxesAndNoPinHoles) {
  // Radius 15 at 100,100 in lines 3 wide: 11 high (15 * 7750 / 10000 = 11.6); the band from the
  // ellipse 14 x 10 to the one 16 x 12.
  const Terminal t = testing::drawn(scene("c0E|=00000003|C2S2S0F"));
  for (int x = 114; x <= 116; ++x) EXPECT_EQ(t.screen().at(x, 100), 14) << x;
  EXPECT_EQ(t.screen().at(113, 100), 0);
  EXPECT_EQ(t.screen().at(117, 100), 0);
  for (int y = 88; y <= 90; ++y) EXPECT_EQ(t.screen().at(100, y), 14) << y;
  EXPECT_EQ(t.screen().at(100, 87), 0);
  EXPECT_EQ(t.screen().at(100, 91), 0);
  // Each row of the right half holds one unbroken run of the colour.
  for (int y = 88; y <= 112; ++y) {
    int runs = 0;
    for (int x = 100; x <= 120; ++x) {
      if (t.screen().at(x, y) != 0 && (x == 100 || t.screen().at(x - 1, y) == 0)) ++runs;
    }
    EXPECT_EQ(runs, 1) << y;
  }
}

}  // namespace
}  // namespace tessarel::view
