// The screen holds two pixels a byte: drawing on it must come out as on a screen of one byte a
// pixel, at every place a run can start and end. And clearing: a screen left as it was because
// nothing can have been drawn on it since it was last filled with that colour must still come
// out all that colour, however it was drawn on.
#include "view/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "view/pixel_row.h"
#include "view_test_support.h"

namespace tessarel::view {
namespace {

// How many pixels are not `colour`.
int pixels_not(const Screen& screen, std::uint8_t colour) {
  int count = 0;
  for (const std::uint8_t pixel : screen.pixels()) count += pixel != colour ? 1 : 0;
  return count;
}

TEST(ScreenClear, FillsEveryPixelAfterAnyWayOfDrawing) {
  struct Case {
    const char* name;
    std::function<void(Screen&)> draw;
  };
  const Case cases[] = {
      {"nothing", [](Screen&) {}},
      {"set", [](Screen& s) { s.set(639, 349, 9); }},
      {"row", [](Screen& s) { s.row(200)[17] = 4; }},
      {"clear in another colour", [](Screen& s) { s.clear(6); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    EXPECT_EQ(pixels_not(screen, 0), 0) << "a new screen is all colour 0";
    c.draw(screen);
    screen.clear(0);
    EXPECT_EQ(pixels_not(screen, 0), 0);
    screen.clear(2);
    EXPECT_EQ(pixels_not(screen, 2), 0);
    c.draw(screen);
    screen.clear(2);
    EXPECT_EQ(pixels_not(screen, 2), 0);
  }
}

TEST(ScreenClear, ASceneResetLeavesABlackScreenWithTheFirstPalette) {
  // Text, a bar, a fill, a palette change and a scroll of the text window, then a reset: nothing
  // of them may stay. A reset right at the start, on a new screen, is black as well.
  const std::string drawing =
      "!|w00000A0300|c0C|B00000J0J|S010E|F5050|a0105\r\n"
      "\x1b[44mone\r\ntwo\r\nthree\r\nfour\r\nfive\r\n";
  for (const std::string& scene : {std::string("!|*\r\n"), drawing + "!|*\r\n",
                                   "!|*\r\n" + drawing + "!|*\r\n", drawing + "!|*|*\r\n"}) {
    SCOPED_TRACE(scene);
    const Terminal t = testing::drawn(scene);
    EXPECT_EQ(pixels_not(t.screen(), 0), 0);
    EXPECT_EQ(t.screen().palette()[1], 1);
    // The text window is the full screen again, its colours the first ones: light grey on black.
    EXPECT_EQ(t.text_window().columns(), 80);
    EXPECT_EQ(t.text_window().foreground(), 7);
    EXPECT_EQ(t.text_window().background(), 0);
  }
  // After the reset the screen is drawn on as usual.
  const Terminal after = testing::drawn(drawing + "!|*|c0E|X0102\r\n");
  EXPECT_EQ(after.screen().at(1, 2), 14);
  EXPECT_EQ(pixels_not(after.screen(), 0), 1);
}

// A screen of a byte a pixel, drawn on pixel by pixel: what the packed screen must show.
class PlainScreen {
 public:
  std::uint8_t& at(int x, int y) { return pixels_[(static_cast<std::size_t>(y) * 640) + x]; }
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(std::size_t{640} * 350, 0);
};

TEST(ScreenPixels, DrawnAsOnAScreenOfAPixelAByte) {
  Screen screen;
  PlainScreen plain;
  std::mt19937 random(2026);
  const auto number = [&](int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random);
  };
  // Places near the edges and the byte and word boundaries come up often.
  const auto column = [&] {
    static constexpr int kEdges[] = {0, 1, 2, 7, 8, 15, 16, 17, 319, 320, 631, 632, 638, 639};
    return number(0, 2) == 0 ? kEdges[number(0, 13)] : number(0, 639);
  };
  const auto row = [&] { return number(0, 3) == 0 ? number(0, 1) * 349 : number(0, 349); };
  const auto colour = [&] { return static_cast<std::uint8_t>(number(0, 15)); };
  for (int step = 0; step < 4000; ++step) {
    const int y = row();
    int left = column();
    int right = column();
    if (left > right && number(0, 7) != 0) std::swap(left, right);  // now and then none
    const std::uint8_t c = colour();
    switch (number(0, 6)) {
      case 0:
        screen.set(left, y, c);
        plain.at(left, y) = c;
        break;
      case 1:
        screen.fill(y, left, right, c);
        for (int x = left; x <= right; ++x) plain.at(x, y) = c;
        break;
      case 2:
        screen.xor_fill(y, left, right, c);
        for (int x = left; x <= right; ++x) plain.at(x, y) ^= c;
        break;
      case 3: {  // up to eight pixels, as a glyph's or a pattern's row
        const int count = std::min(number(1, 8), 640 - left);
        const auto pixels = static_cast<PixelRow>(random());
        put_pixels(screen.row(y), left, pixels, count);
        for (int i = 0; i < count; ++i) {
          plain.at(left + i, y) = static_cast<std::uint8_t>((pixels >> (28 - (4 * i))) & 15U);
        }
        break;
      }
      case 4: {  // eight pixels where a glyph's row is on, as a label is drawn
        const auto bits = static_cast<std::uint8_t>(random());
        const auto pixels = static_cast<PixelRow>(random());
        const int from = std::min(left, 632);
        merge_pixels(screen.row(y), from, pixels, kPixelMasks[bits]);
        for (int i = 0; i < 8; ++i) {
          if (((bits >> (7 - i)) & 1) == 0) continue;
          plain.at(from + i, y) = static_cast<std::uint8_t>((pixels >> (28 - (4 * i))) & 15U);
        }
        break;
      }
      case 5: {
        const int other = row();
        screen.swap_pixels(y, other, left, right);
        for (int x = left; x <= right; ++x) std::swap(plain.at(x, y), plain.at(x, other));
        break;
      }
      default: {  // the searches, against a look at every pixel
        int first = -1;
        int last = -1;
        for (int x = left; x <= right; ++x) {
          if (plain.at(x, y) != c) continue;
          if (first < 0) first = x;
          last = x;
        }
        ASSERT_EQ(screen.find(y, left, right, c), first) << y << " " << left << "-" << right;
        ASSERT_EQ(screen.find_last(y, left, right, c), last) << y << " " << left << "-" << right;
      }
    }
    for (int x = 0; x < 640; ++x) ASSERT_EQ(screen.at(x, y), plain.at(x, y)) << "step " << step;
  }
  EXPECT_EQ(screen.pixels(), plain.pixels());
}

}  // namespace
}  // namespace tessarel::view
