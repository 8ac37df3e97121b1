// Clearing the screen: a screen left as it was because nothing can have been drawn on it since it
// was last filled with that colour must still come out all that colour, however it was drawn on.
#include "view/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

}  // namespace
}  // namespace tessarel::view
