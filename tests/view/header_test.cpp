// The scene tessarel writes in front of every display file, drawn from what its commands define:
// the text window, the two buttons with their bevel, recess and label, the side bars and their
// fill. The expected screen is built here pixel by pixel from the commands' parameters.
#include <gtest/gtest.h>

#include <string>

#include "support/expected_rip.h"
#include "support/pixel_grid.h"
#include "view_test_support.h"

namespace tessarel::view {
namespace {

// 1B H8 0F 02 00LS 05 0E 00 0B 08 09 00 00 0E 05: 620 x 15 pixels, label in the centre, flags
// 784 = bevel (512) + plain (256) + recess (16), bevel 5 deep, label 14, bright 11, dark 8,
// surface 9, corners 5.
constexpr int kWidth = 620;
constexpr int kHeight = 15;
constexpr int kBevel = 5;
constexpr int kLabel = 14;
constexpr int kBright = 11;
constexpr int kDark = 8;
constexpr int kSurface = 9;
constexpr int kCorner = 5;

// A button at x0,y0 (1U): the face, the bevel outside it, the recess outside that, the label.
void button(testing::PixelGrid& e, int x0, int y0, const std::string& label) {
  const int right = x0 + kWidth - 1;
  const int bottom = y0 + kHeight - 1;
  e.rect(x0, y0, right, bottom, kSurface);
  for (int i = 0; i < kBevel; ++i) {
    const int l = x0 - kBevel + i;
    const int t = y0 - kBevel + i;
    const int r = right + kBevel - i;
    const int b = bottom + kBevel - i;
    e.rect(l + 1, t, r - 1, t, kBright);  // top
    e.rect(l, t + 1, l, b - 1, kBright);  // left
    e.rect(l + 1, b, r - 1, b, kDark);    // bottom
    e.rect(r, t + 1, r, b - 1, kDark);    // right
    for (const auto& [cx, cy] : {std::pair{l, t}, {r, t}, {l, b}, {r, b}}) e.set(cx, cy, kCorner);
  }
  // Recess: a black outline one pixel out, then a one-pixel bevel turned inwards.
  const int l = x0 - kBevel - 1;
  const int t = y0 - kBevel - 1;
  const int r = right + kBevel + 1;
  const int b = bottom + kBevel + 1;
  e.rect(l, t, r, t, 0);
  e.rect(l, b, r, b, 0);
  e.rect(l, t, l, b, 0);
  e.rect(r, t, r, b, 0);
  e.rect(l, t - 1, r, t - 1, kDark);
  e.rect(l - 1, t, l - 1, b, kDark);
  e.rect(l, b + 1, r, b + 1, kBright);
  e.rect(r + 1, t, r + 1, b, kBright);
  for (const auto& [cx, cy] :
       {std::pair{l - 1, t - 1}, {r + 1, t - 1}, {l - 1, b + 1}, {r + 1, b + 1}}) {
    e.set(cx, cy, kCorner);
  }
  // The label in the 8x8 font, centred: 8 pixels a character, 7 rows down to its base line.
  const int lx = x0 + ((kWidth - (8 * static_cast<int>(label.size()))) / 2);
  const int ly = y0 + ((kHeight - 7) / 2);
  e.text(lx, ly, label, kLabel);
}

// P05 with corners (x0,32) and (x1,304) in colour 11, filled with solid light blue (S0109, F).
void side_bar(testing::PixelGrid& e, int x0, int x1) {
  e.rect(x0, 32, x1, 304, 11);
  e.rect(x0 + 1, 33, x1 - 1, 303, 9);
}

testing::PixelGrid expected_header(const std::string& title) {
  testing::PixelGrid e;
  button(e, 6, 9, title);                                             // 1U0609
  button(e, 6, (8 * 36) + 24, "Tessarel 1.0 From VELMORA Software");  // 1U068O
  side_bar(e, 0, 20);
  side_bar(e, 610, 630);
  return e;
}

// A title as typed, and as header line 3 holds it: the backslash, "|" and "!" of a RIPscrip text
// parameter each written after a backslash. The button shows it as typed.
struct Title {
  const char* typed;
  const char* written;
};

class Header : public ::testing::TestWithParam<Title> {};

TEST_P(Header, EveryPixelIsWhatItsCommandsDefine) {
  const Title& title = GetParam();
  ASSERT_EQ(tessarel::testing::escaped_title(title.typed), title.written);
  const Terminal terminal = testing::drawn(tessarel::testing::rip_header(title.typed));
  testing::expect_pixels(terminal.screen(), expected_header(title.typed), "header");
  EXPECT_TRUE(terminal.not_drawn().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Titles, Header,
    ::testing::Values(Title{"The Lighthouse", "The Lighthouse"}, Title{"", ""}, Title{"x", "x"},
                      // wider than the button: the label runs past it
                      Title{"An eighty-character title that is longer than the "
                            "title button is wide....",
                            "An eighty-character title that is longer than the "
                            "title button is wide...."},
                      Title{"Bits|Bytes \\ Board!", "Bits\\|Bytes \\\\ Board\\!"},
                      Title{"\\|!", "\\\\\\|\\!"}),
    [](const auto& param_info) { return "title" + std::to_string(param_info.index); });

TEST(Header, OpensTheTextWindowBetweenTheSideBars) {
  // w04042D1101: columns 4-85 and rows 4-37 of 7x8 cells, no wrap.
  const Terminal terminal = testing::drawn(tessarel::testing::rip_header("T"));
  EXPECT_EQ(terminal.text_window().columns(), 82);
  EXPECT_EQ(terminal.text_window().rows(), 34);
  EXPECT_EQ(terminal.text_window().column(), 0);
  EXPECT_EQ(terminal.text_window().row(), 0);
  // The first line of the display file lands in the cell at x 28-34, y 32-39.
  const Terminal with_text = testing::drawn(tessarel::testing::rip_header("T") + "\xDB\r\n");
  for (int y = 32; y < 40; ++y) {
    for (int x = 28; x < 35; ++x) EXPECT_EQ(with_text.screen().at(x, y), 7) << x << "," << y;
    EXPECT_EQ(with_text.screen().at(35, y), 0);
    EXPECT_EQ(with_text.screen().at(27, y), 0);
  }
  EXPECT_TRUE(with_text.not_drawn().empty());
}

}  // namespace
}  // namespace tessarel::view
