#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "view/font_8x8.h"
#include "view/screen.h"

namespace tessarel::view::testing {

// The screen as a test expects tessarel-view to draw it: a colour for every pixel, black at the
// start, drawn with the few shapes the tests need. Pixels off the screen are not drawn.
class PixelGrid {
 public:
  void set(int x, int y, int colour) {
    if (Screen::contains(x, y)) pixels_[index(x, y)] = colour;
  }
  [[nodiscard]] int at(int x, int y) const { return pixels_[index(x, y)]; }
  int& at(int x, int y) { return pixels_[index(x, y)]; }
  void hline(int left, int right, int y, int colour) {
    for (int x = left; x <= right; ++x) set(x, y, colour);
  }
  void vline(int x, int top, int bottom, int colour) {
    for (int y = top; y <= bottom; ++y) set(x, y, colour);
  }
  void rect(int left, int top, int right, int bottom, int colour) {
    for (int y = top; y <= bottom; ++y) hline(left, right, y, colour);
  }
  // Text in the 8x8 font, 8 pixels a character, its top row at y; only set bits are drawn.
  void text(int x, int y, const std::string& characters, int colour) {
    for (std::size_t i = 0; i < characters.size(); ++i) {
      const Glyph8x8& glyph = kFont8x8[static_cast<unsigned char>(characters[i])];
      for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
          if ((glyph[static_cast<std::size_t>(row)] >> (7 - column)) & 1) {
            set(x + (8 * static_cast<int>(i)) + column, y + row, colour);
          }
        }
      }
    }
  }

 private:
  static std::size_t index(int x, int y) {
    return (static_cast<std::size_t>(y) * Screen::kWidth) + static_cast<std::size_t>(x);
  }

  std::vector<int> pixels_ =
      std::vector<int>(static_cast<std::size_t>(Screen::kWidth) * Screen::kHeight, 0);
};

// Fails for every pixel of the screen that is not as expected, naming the first few.
inline void expect_pixels(const Screen& screen, const PixelGrid& expected,
                          const std::string& what) {
  int differing = 0;
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) {
      const int got = screen.at(x, y);
      if (got != expected.at(x, y) && ++differing <= 10) {
        ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << got << ", expected "
                      << expected.at(x, y);
      }
    }
  }
  EXPECT_EQ(differing, 0) << what;
}

}  // namespace tessarel::view::testing
