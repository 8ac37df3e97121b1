#include "conversion/column_follower.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tessarel::conversion {
namespace {

using Lines = std::vector<std::string>;

// The RIP lines that a follower of this width makes of these display lines, in order.
Lines fitted(int columns, const Lines& lines) {
  ColumnFollower follower(columns);
  Lines pieces;
  for (const std::string& line : lines) {
    std::string_view rest = line;
    do {
      pieces.emplace_back(follower.take_piece(rest));
    } while (!rest.empty());
  }
  return pieces;
}

std::string repeated(std::size_t count, char byte) { return std::string(count, byte); }

struct FitCase {
  const char* name;
  int columns;
  Lines lines;
  Lines pieces;
};

TEST(ColumnFollower, CutsWhereTheTerminalWouldWrap) {
  const std::string x80 = repeated(80, 'x');
  const std::vector<FitCase> cases = {
      {"not fitted", 0, {repeated(200, 'a'), ""}, {repeated(200, 'a'), ""}},
      {"empty line", 80, {""}, {""}},
      {"short line", 80, {"Hello"}, {"Hello"}},
      {"exactly N, no extra line", 80, {x80}, {x80}},
      {"N + 1", 80, {x80 + "y"}, {x80, "y"}},
      {"two rows and a part", 10, {"0123456789abcdefghijABC"}, {"0123456789", "abcdefghij", "ABC"}},
      {"colours inside",
       10,
       {"\x1b[1;31m0123\x1b[0;44m456789\x1b[0mab"},
       {"\x1b[1;31m0123\x1b[0;44m456789\x1b[0m", "ab"}},
      {"a sequence at the wrap stays with the row it follows",
       5,
       {"abcde\x1b[31m\x1b[1mf"},
       {"abcde\x1b[31m\x1b[1m", "f"}},
      {"forward",
       80,
       {"\x1b[60C" + repeated(30, 'x')},
       {"\x1b[60C" + repeated(20, 'x'), repeated(10, 'x')}},
      {"forward stops at N", 10, {"\x1b[99Cxy"}, {"\x1b[99Cx", "y"}},
      {"forward by 0 and by nothing is by 1", 4, {"\x1b[0C\x1b[Cabc"}, {"\x1b[0C\x1b[Cab", "c"}},
      {"back", 10, {"0123456789\x1b[3DXYZW"}, {"0123456789\x1b[3DXYZ", "W"}},
      {"back stops at 1", 5, {"ab\x1b[9Dcdefgh"}, {"ab\x1b[9Dcdefg", "h"}},
      {"position: its column", 10, {"\x1b[5;8Habcd"}, {"\x1b[5;8Habc", "d"}},
      {"position f, row left out", 10, {"\x1b[;3fabcdefghij"}, {"\x1b[;3fabcdefgh", "ij"}},
      {"position home", 10, {"0123456789\x1b[H0123456789x"}, {"0123456789\x1b[H0123456789", "x"}},
      {"position past N goes to N", 10, {"\x1b[1;50Hab"}, {"\x1b[1;50Ha", "b"}},
      {"column", 10, {"\x1b[9Gabc"}, {"\x1b[9Gab", "c"}},
      {"column 0 is 1", 3, {"ab\x1b[0Gabcd"}, {"ab\x1b[0Gabc", "d"}},
      {"save and restore",
       10,
       {"abc\x1b[s0123456\x1b[uxyz0123456789"},
       {"abc\x1b[s0123456\x1b[uxyz0123", "456789"}},
      {"the saved column lasts to the next line",
       10,
       {"abcd\x1b[s", "\x1b[u0123456x"},
       {"abcd\x1b[s", "\x1b[u012345", "6x"}},
      {"restore with nothing saved is column 1", 3, {"abc\x1b[uabcd"}, {"abc\x1b[uabc", "d"}},
      {"other sequences move nothing",
       5,
       {"ab\x1b[2J\x1b[K\x1b[1Acdefg"},
       {"ab\x1b[2J\x1b[K\x1b[1Acde", "fg"}},
      {"private sequences move nothing", 10, {"\x1b[?5Cabcdefghijk"}, {"\x1b[?5Cabcdefghij", "k"}},
      {"a sequence cut short by the line end", 3, {"abcd\x1b[1;3"}, {"abc", "d\x1b[1;3"}},
      {"ESC and the byte after it",
       3,
       {"abc\x1b"
        "7d"},
       {"abc\x1b"
        "7",
        "d"}},
      {"tab stops", 20, {"\t\tabcd\txy"}, {"\t\tabcd\tx", "y"}},
      {"a tab goes no further than N", 12, {"\tabc\tXY"}, {"\tabc\tX", "Y"}},
      {"a tab from column 8 goes to 9", 10, {"1234567\tab"}, {"1234567\tab"}},
      {"backspace", 5, {"abcde\bfg"}, {"abcde\bf", "g"}},
      {"backspace stops at 1", 5, {"\b\babcdef"}, {"\b\babcde", "f"}},
      {"bare line feed and bell keep the column", 5, {"ab\ncd\aef"}, {"ab\ncd\ae", "f"}},
      {"control bytes drawn as glyphs",
       4,
       {std::string("\x00\x01\x0c\x16\x7f", 5)},
       {std::string("\x00\x01\x0c\x16", 4), "\x7f"}},
      {"CP437 graphics", 3, {"\xb0\xb1\xb2\xdb"}, {"\xb0\xb1\xb2", "\xdb"}},
      {"N = 1",
       1,
       {"abc", "\x1b[31ma\x1b[32mb", "\x1b[5Ca"},
       {"a", "b", "c", "\x1b[31ma\x1b[32m", "b", "\x1b[5Ca"}},
      {"N = 82",
       82,
       {repeated(164, 'z'), repeated(82, 'z')},
       {repeated(82, 'z'), repeated(82, 'z'), repeated(82, 'z')}},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(fitted(c.columns, c.lines), c.pieces) << c.name;
  }
}

// A line of 960 columns as art packs draw it: 24 stretches of 40 blocks, each in its own colour,
// becomes 12 rows of 80 columns; the colour of a stretch that begins a row is set at the end of
// the row before.
TEST(ColumnFollower, ALineOf960ColumnsBecomesTwelveRows) {
  const auto colour = [](int stretch) { return "\x1b[3" + std::to_string(stretch % 8) + "m"; };
  const auto blocks = [](int stretch) { return repeated(40, static_cast<char>('A' + stretch)); };
  std::string line;
  for (int stretch = 0; stretch < 24; ++stretch) line += colour(stretch) + blocks(stretch);
  Lines rows;
  for (int row = 0; row < 12; ++row) {
    std::string text = row == 0 ? colour(0) : "";
    text += blocks(2 * row) + colour((2 * row) + 1) + blocks((2 * row) + 1);
    if (row < 11) text += colour((2 * row) + 2);
    rows.push_back(text);
  }
  EXPECT_EQ(fitted(80, {line}), rows);
}

}  // namespace
}  // namespace tessarel::conversion
