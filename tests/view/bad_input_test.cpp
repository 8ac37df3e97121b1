// Bad input draws what it can and nothing else: commands cut short or with characters that are
// no digits are left out, parameters out of range are held to the screen, and junk, huge values,
// fills without a border and very long lines all come to an end.
#include <gtest/gtest.h>

#include <string>

#include "view_test_support.h"

namespace tessarel::view {
namespace {

// A screen with one white pixel at (5,5), then the input: whatever the input does, a cut-short
// command must leave the screen as it was.
const std::string kMarked = "!|*|c0F|X0505\r\n";

struct Case {
  const char* name;
  std::string input;
};

class CutShort : public ::testing::TestWithParam<Case> {};

TEST_P(CutShort, DrawsNothing) {
  const Terminal before = testing::drawn(kMarked);
  const Terminal after = testing::drawn(kMarked + GetParam().input);
  EXPECT_EQ(after.screen().pixels(), before.screen().pixels());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CutShort,
    ::testing::Values(Case{"line", "!|L0A0A0B\r\n"}, Case{"line_no_digits", "!|L0A0A0B!?\r\n"},
                      Case{"bar", "!|S0104|B0000\r\n"}, Case{"fill", "!|S0104|F0A\r\n"},
                      Case{"polygon_points_missing", "!|P050A0A0B0B\r\n"},
                      Case{"polygon_one_point", "!|P010A0A\r\n"},
                      Case{"polygon_too_many", "!|P" + std::string("ZZ") + "0A0A0B0B\r\n"},
                      Case{"button_style", "!|1B0000020SG003\r\n!|1U0A0A1A1A0000<>x<>\r\n"},
                      Case{"circle", "!|C0A0A\r\n"}, Case{"empty_commands", "!|||||\r\n"},
                      Case{"level_only", "!|1|12|123\r\n"}, Case{"text_window", "!|w0A0A\r\n"},
                      Case{"palette", "!|Q0102\r\n"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(BadInput, HugeCoordinatesAndSizesStayOnTheScreen) {
  // The largest MegaNums everywhere: lines, a viewport, circles, ovals, text of size 35.
  const std::string input =
      "!|*|c0F|LZZZZ0000|LZZ00ZZZZ|vZZZZZZZZ|v0000ZZZZ|CZZZZZZ|oZZZZZZZZ|AZZZZ00ZZZZ|"
      "IZZZZ00ZZZZ|iZZZZ00ZZZZZZ|VZZZZ00ZZZZZZ|Y000ZZZ00|@ZZZZhello|Y0001ZZ00|@0000big|"
      "ZZZZZ0000ZZZZ0000ZZZZZZ|=04ZZZZZZ|RZZZZ0000|w00ZZZZZZ11\r\n"
      "\x1b[999999999999;99999999999H\x1b[99999999999A\x1b[2147483647C\x1b[2147483647Dtext\r\n";
  const Terminal t = testing::drawn(input);
  for (const std::uint8_t pixel : t.screen().pixels()) ASSERT_LT(pixel, 16);
  EXPECT_LT(t.text_window().column(), t.text_window().columns() + 1);
  EXPECT_LT(t.text_window().row(), t.text_window().rows());
}

TEST(BadInput, AFillWithoutAnyBorderFillsTheViewportOnce) {
  const Terminal t = testing::drawn("!|*|S0102|F0A0A0F|F0505ZZ\r\n");
  EXPECT_EQ(t.screen().at(0, 0), 2);
  EXPECT_EQ(t.screen().at(638, 349), 2);
}

TEST(BadInput, LongLinesAndJunkComeToAnEnd) {
  // A 32 KB command line, a 32 KB text line, and every byte value in a scrambled order.
  constexpr std::size_t kLong = 32768;
  std::string input = "!|c0E";
  while (input.size() < kLong) input += "|L00000ZZZ|X0101";
  input += "\r\n" + std::string(kLong, 'x') + "\r\n";
  unsigned value = 7;
  for (int i = 0; i < 64 * 1024; ++i) {
    value = (value * 1103515245U) + 12345U;
    input.push_back(static_cast<char>((value >> 16) & 0xFF));
    if (i % 97 == 0) input += "\r\n!|";
  }
  const Terminal t = testing::drawn(input);
  for (const std::uint8_t pixel : t.screen().pixels()) ASSERT_LT(pixel, 16);
}

TEST(BadInput, ByteTwentySixEndsTheData) {
  const Terminal t = testing::drawn("!|*|c0F|X0505\r\n\x1a!|X0606\r\n");
  EXPECT_EQ(t.screen().at(5, 5), 15);
  EXPECT_EQ(t.screen().at(6, 6), 0);
}

TEST(BadInput, ALineContinuedWithABackslashIsOneCommandLine) {
  const Terminal t = testing::drawn("!|*|c0F|X05\\\r\n05|X0707\r\n");
  EXPECT_EQ(t.screen().at(5, 5), 15);
  EXPECT_EQ(t.screen().at(7, 7), 15);
}

}  // namespace
}  // namespace tessarel::view
