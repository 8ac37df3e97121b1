// The text window: each cell is the font's glyph in the ANSI colours, cursor movement and erasing
// stay inside the window, text past the right edge is cut (or wrapped), the window scrolls.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "view/font_8x8.h"
#include "view_test_support.h"

namespace tessarel::view {
namespace {

constexpr int kRed = 4;
// The whole screen red first (so that what the window leaves alone shows), then a text window.
std::string red_screen_and_window(const std::string& window) {
  return "!|*|S0104|B0000HR9P\r\n!|" + window + "\r\n";
}

// Whether cell (column,row) of a window whose upper left cell is (x0,y0) holds `c` in these
// colours, pixel by pixel from the font's bitmap.
::testing::AssertionResult cell_is(const Terminal& t, int x0, int y0, int cell_width, int column,
                                   int row, unsigned char c, int ink, int paper) {
  const Glyph8x8& glyph = kFont8x8[c];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < cell_width; ++x) {
      const bool on = ((glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1) != 0;
      const int px = ((x0 + column) * cell_width) + x;
      const int py = ((y0 + row) * 8) + y;
      const int want = on ? ink : paper;
      if (t.screen().at(px, py) != want) {
        return ::testing::AssertionFailure()
               << "cell " << column << "," << row << " pixel " << px << "," << py << " is "
               << int{t.screen().at(px, py)} << ", expected " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

bool cell_untouched(const Terminal& t, int cell_width, int x, int y) {
  for (int py = y * 8; py < (y * 8) + 8; ++py) {
    for (int px = x * cell_width; px < (x * cell_width) + cell_width; ++px) {
      if (t.screen().at(px, py) != kRed) return false;
    }
  }
  return true;
}

class GlyphCells : public ::testing::TestWithParam<int> {};

TEST_P(GlyphCells, AreTheFontsBitmapsInBothFaces) {
  const auto c = static_cast<unsigned char>(GetParam());
  const std::string text = std::string("\x1b[1;33;44m") + static_cast<char>(c) + "\r\n";
  // Size 0: 8x8 cells. Size 1: the 7x8 face, the glyph's left seven columns.
  const Terminal eight = testing::drawn(red_screen_and_window("w0202101000") + text);
  EXPECT_TRUE(cell_is(eight, 2, 2, 8, 0, 0, c, 14, 1));
  const Terminal seven = testing::drawn(red_screen_and_window("w0202101001") + text);
  EXPECT_TRUE(cell_is(seven, 2, 2, 7, 0, 0, c, 14, 1));
  EXPECT_TRUE(cell_untouched(seven, 7, 3, 2));
}

TEST_P(GlyphCells, AreThe8x14FontsBitmapsInTheTallCells) {
  const auto c = static_cast<unsigned char>(GetParam());
  const std::string text = std::string("\x1b[32;41m") + static_cast<char>(c);
  // Sizes 2 (8x14), 3 (7x14) and 4 (16x14, each column doubled); the window's first cell is
  // column 1, row 1 of its size.
  struct Size {
    const char* window;
    int width;
    int stretch;
  };
  for (const Size& size :
       {Size{"w0101101002", 8, 1}, Size{"w0101101003", 7, 1}, Size{"w0101101004", 16, 2}}) {
    const Terminal t = testing::drawn(red_screen_and_window(size.window) + text);
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < size.width; ++x) {
        const int bit = 7 - (x / size.stretch);
        const bool on = ((kFont8x14[c][static_cast<std::size_t>(y)] >> bit) & 1) != 0;
        ASSERT_EQ(t.screen().at(size.width + x, 14 + y), on ? 2 : 4)
            << size.window << " pixel " << x << "," << y;
      }
    }
    EXPECT_EQ(t.screen().at((2 * size.width), 14), kRed);  // the next cell is untouched
  }
}

INSTANTIATE_TEST_SUITE_P(Characters, GlyphCells,
                         ::testing::Values('A', 'g', '0', 0x01, 0x1A - 1, 0xB0, 0xC5, 0xDB, 0xDE,
                                           0xE1, 0xFE, '~'));

// The pixels of the window's first cell, rows from the top separated by spaces, '#' for ink.
std::string first_cell(const Terminal& t, int x0, int y0, int width, int height) {
  std::string rows;
  for (int y = y0; y < y0 + height; ++y) {
    if (y > y0) rows += ' ';
    for (int x = x0; x < x0 + width; ++x) rows += t.screen().at(x, y) == 14 ? '#' : '.';
  }
  return rows;
}

// `above` for the rows over the line's row, `line` on it, `below` under it, in a cell `height`
// rows high whose line is on row `line_row`.
std::string cell_rows(const std::string& above, const std::string& line, const std::string& below,
                      int line_row, int height) {
  std::string rows;
  for (int y = 0; y < height; ++y) {
    if (y > 0) rows += ' ';
    rows += y < line_row ? above : y == line_row ? line : below;
  }
  return rows;
}

TEST(SevenPixelCells, KeepTheDoubleLineGlyphsApart) {
  // The double vertical line's strokes are columns 2-3 and 5-6 of seven; the single line is on
  // row 4 of the 7x8 cell and row 7 of the 7x14 one. A tee runs its line to the cell's edge; a
  // corner ends it on the right stroke's inner column; the line of 0xC7 crosses the gap between
  // the strokes.
  struct Glyph {
    unsigned char c;
    const char* above;
    const char* line;
    const char* below;
  };
  const std::vector<Glyph> glyphs = {
      {0xBA, "..##.##", "..##.##", "..##.##"},  // double vertical
      {0xC7, "..##.##", "..#####", "..##.##"},  // double vertical, single line to the right
      {0xB7, ".......", "######.", "..##.##"},  // corner: single from the left, double down
      {0xD2, ".......", "#######", "..##.##"},  // tee: single across, double down
      {0xBD, "..##.##", "######.", "......."},  // corner: double up, single to the left
      {0xD0, "..##.##", "#######", "......."},  // tee: double up, single across
  };
  for (const Glyph& g : glyphs) {
    const std::string text = std::string("\x1b[1;33;44m") + static_cast<char>(g.c);
    // Size 1 (7x8) with the window's first cell at column 2, row 2; size 3 (7x14) at 1, 1.
    const Terminal small = testing::drawn(red_screen_and_window("w0202101001") + text);
    EXPECT_EQ(first_cell(small, 14, 16, 7, 8), cell_rows(g.above, g.line, g.below, 4, 8))
        << int{g.c};
    const Terminal tall = testing::drawn(red_screen_and_window("w0101101003") + text);
    EXPECT_EQ(first_cell(tall, 7, 14, 7, 14), cell_rows(g.above, g.line, g.below, 7, 14))
        << int{g.c};
  }
  // Every other glyph keeps its left seven columns as they are.
  for (int c = 0; c < 256; ++c) {
    if (c == 0xB7 || c == 0xBD || c == 0xC7) continue;
    const auto character = static_cast<unsigned char>(c);
    for (const std::uint8_t row : kFont8x8[character]) {
      ASSERT_EQ(seven_column_row(character, row), row & 0xFE) << c;
    }
    for (const std::uint8_t row : kFont8x14[character]) {
      ASSERT_EQ(seven_column_row(character, row), row & 0xFE) << c;
    }
  }
}

// The parameters of a colour sequence and the colours a character then has.
struct ColourCase {
  const char* sgr;
  int ink;
  int paper;
};

// Draws a character after each colour sequence and checks its colours.
void expect_colours(std::initializer_list<ColourCase> cases) {
  for (const ColourCase& c : cases) {
    const Terminal t =
        testing::drawn(red_screen_and_window("w0000101000") + "\x1b[" + c.sgr + "mX\r\n");
    EXPECT_TRUE(cell_is(t, 0, 0, 8, 0, 0, 'X', c.ink, c.paper)) << c.sgr;
  }
}

TEST(TextWindow, AnsiColoursMapToEgaWithBoldBrightAndBlinkAsItsColour) {
  expect_colours({{"0", 7, 0},
                  {"31", 4, 0},
                  {"1;31", 12, 0},
                  {"32;41", 2, 4},
                  {"1;5;34;46", 9, 3},
                  {"33;1;0;36", 3, 0},
                  {"7;32", 0, 2}});
}

// A text and where the text window's cursor then is: its column and row, counted from 0.
struct CursorCase {
  const char* text;
  int column;
  int row;
};

// Draws each text in the window and checks where the cursor ends up.
void expect_cursors(const std::string& window, std::initializer_list<CursorCase> cases) {
  for (const CursorCase& c : cases) {
    const Terminal t = testing::drawn(window + c.text);
    const char* shown = c.text[0] == '\x1b' ? c.text + 1 : c.text;
    EXPECT_EQ(t.text_window().column(), c.column) << shown;
    EXPECT_EQ(t.text_window().row(), c.row) << shown;
  }
}

TEST(TextWindow, ControlCharactersMoveTheCursor) {
  // A window at columns 5-24, rows 3-12 of 8x8 cells.
  expect_cursors(red_screen_and_window("w05030O0C00"), {{"abc", 3, 0},
                                                        {"abc\r", 0, 0},
                                                        {"abc\n", 3, 1},
                                                        {"abc\r\n\r\n", 0, 2},
                                                        {"abc\b\b", 1, 0},
                                                        {"\b", 0, 0},
                                                        {"a\t", 8, 0},
                                                        {"a\t\t\t\t", 19, 0}});
}

TEST(TextWindow, CursorSequencesCountFromTheWindowAndStayInIt) {
  const std::string window = red_screen_and_window("w05030O0C00");  // 20 columns, 10 rows
  expect_cursors(window, {{"\x1b[4;7H", 6, 3},
                          {"\x1b[H", 0, 0},
                          {"\x1b[99;99H", 19, 9},
                          {"\x1b[3;3f\x1b[2A", 2, 0},
                          {"\x1b[3;3H\x1b[9A", 2, 0},
                          {"\x1b[5B", 0, 5},
                          {"\x1b[50B", 0, 9},
                          {"\x1b[C", 1, 0},
                          {"\x1b[40C", 19, 0},
                          {"\x1b[10C\x1b[4D", 6, 0},
                          {"\x1b[3;4H\x1b[s\x1b[H\x1b[u", 3, 2}});
  // Text goes where the cursor was put: row 4, column 7 of the window.
  const Terminal t = testing::drawn(window + "\x1b[4;7HQ");
  EXPECT_TRUE(cell_is(t, 5, 3, 8, 6, 3, 'Q', 7, 0));
}

TEST(TextWindow, AParameterThatIsEmptyOddOrTooLargeTakesItsDefault) {
  const std::string window = red_screen_and_window("w05030O0C00");  // 20 columns, 10 rows
  // Only the first 64 bytes of a sequence's parameters count: here the 65th, the column's 5.
  static const std::string kLong = "\x1b[" + std::string(62, '0') + "3;5H";
  expect_cursors(window, {{"\x1b[;5H", 4, 0},
                          {"\x1b[3;H", 0, 2},
                          {"\x1b[?5B", 0, 1},
                          {"\x1b[5?B", 0, 5},
                          {"\x1b[4=9B", 0, 4},
                          {"\x1b[99999999999B", 0, 1},
                          {"\x1b[2147483647B", 0, 9},
                          {"\x1b[00000000000000000003B", 0, 3},
                          {kLong.c_str(), 0, 2}});
  // In a colour sequence an empty or odd parameter is 0, which resets the colours.
  expect_colours({{"1;;31", 4, 0},
                  {"1;?;31", 4, 0},
                  {"32;41;", 7, 0},
                  {"1;31=5", 12, 0},
                  {"44;99999999999;33", 6, 0}});
}

TEST(TextWindow, ErasingStaysInsideTheWindow) {
  const std::string window = red_screen_and_window("w05030O0C00");
  // Erase in line from the cursor, in the current background (blue).
  const Terminal line = testing::drawn(window + "\x1b[44m\x1b[2;4H\x1b[K");
  EXPECT_TRUE(cell_untouched(line, 8, 5 + 2, 3 + 1));  // left of the cursor
  EXPECT_TRUE(cell_is(line, 5, 3, 8, 3, 1, ' ', 7, 1));
  EXPECT_TRUE(cell_is(line, 5, 3, 8, 19, 1, ' ', 7, 1));
  EXPECT_TRUE(cell_untouched(line, 8, 25, 4));  // right of the window
  EXPECT_TRUE(cell_untouched(line, 8, 5, 5));   // the next row

  // Erase the whole window: every cell of it, nothing outside it; the cursor goes home.
  const Terminal all = testing::drawn(window + "\x1b[42m\x1b[5;5H\x1b[2J");
  for (int row = 0; row < 10; ++row) {
    EXPECT_TRUE(cell_is(all, 5, 3, 8, 0, row, ' ', 7, 2));
    EXPECT_TRUE(cell_is(all, 5, 3, 8, 19, row, ' ', 7, 2));
    EXPECT_TRUE(cell_untouched(all, 8, 4, 3 + row));
    EXPECT_TRUE(cell_untouched(all, 8, 25, 3 + row));
  }
  EXPECT_TRUE(cell_untouched(all, 8, 10, 2));
  EXPECT_TRUE(cell_untouched(all, 8, 10, 13));
  EXPECT_EQ(all.text_window().column(), 0);
  EXPECT_EQ(all.text_window().row(), 0);

  // Erase in line, to its start (1) and whole (2); erase display below the cursor (0).
  const Terminal start = testing::drawn(window + "\x1b[41mabcdef\x1b[4D\x1b[1K");
  EXPECT_TRUE(cell_is(start, 5, 3, 8, 2, 0, ' ', 7, 4));
  EXPECT_TRUE(cell_is(start, 5, 3, 8, 3, 0, 'd', 7, 4));
  const Terminal below = testing::drawn(window + "\x1b[43m\x1b[9;1Hz\x1b[8;1H\x1b[J");
  EXPECT_TRUE(cell_is(below, 5, 3, 8, 0, 8, ' ', 7, 6));
  EXPECT_TRUE(cell_untouched(below, 8, 5, 3 + 6));
}

// Keeps what the text window tells its watcher.
struct SeenByWatcher final : TextWindowWatcher {
  std::vector<int> cut_columns;
  int scrolls = 0;
  std::vector<int> mid_line_feeds;
  void cut(int column) override { cut_columns.push_back(column); }
  void scrolled() override { ++scrolls; }
  void line_feed_mid_line(int column) override { mid_line_feeds.push_back(column); }
};

// A terminal given `data`, its text window watched.
Terminal watched(const std::string& data, SeenByWatcher& seen) {
  Terminal terminal;
  terminal.watch_text(&seen);
  terminal.receive(data);
  return terminal;
}

TEST(TextWindow, WithoutWrapTextPastTheRightEdgeIsCut) {
  // Tessarel's window: 82 columns of 7x8 from column 4, no wrap. An 85-character line.
  const std::string line(85, 'W');
  SeenByWatcher seen;
  const Terminal t = watched(red_screen_and_window("w04042D1101") + line + "\r\nN", seen);
  EXPECT_TRUE(cell_is(t, 4, 4, 7, 81, 0, 'W', 7, 0));
  EXPECT_TRUE(cell_untouched(t, 7, 86, 4));           // the cell right of the window
  EXPECT_TRUE(cell_is(t, 4, 4, 7, 0, 1, 'N', 7, 0));  // the next line starts at column 0
  EXPECT_EQ(t.text_window().column(), 1);
  // Told for the warning, each at the column it would have had: 82, 83 and 84 from 0.
  EXPECT_EQ(seen.cut_columns, (std::vector<int>{82, 83, 84}));
}

TEST(TextWindow, WithWrapTextGoesOnAtTheNextLine) {
  SeenByWatcher seen;
  const Terminal t = watched(red_screen_and_window("w00000409"
                                                   "10") +
                                 "abcdeXY",
                             seen);
  EXPECT_TRUE(cell_is(t, 0, 0, 8, 4, 0, 'e', 7, 0));
  EXPECT_TRUE(cell_is(t, 0, 0, 8, 0, 1, 'X', 7, 0));
  EXPECT_TRUE(cell_is(t, 0, 0, 8, 1, 1, 'Y', 7, 0));
  EXPECT_TRUE(cell_untouched(t, 8, 5, 0));
  EXPECT_EQ(seen.cut_columns, std::vector<int>{});
}

TEST(TextWindow, ALineFeedOnTheLastRowScrollsTheWindow) {
  // Three rows of 8x8 cells at columns 2-6, rows 1-3.
  const Terminal t =
      testing::drawn(red_screen_and_window("w0201060300") + "one\r\ntwo\r\nsix\r\nten");
  EXPECT_TRUE(cell_is(t, 2, 1, 8, 0, 0, 't', 7, 0));
  EXPECT_TRUE(cell_is(t, 2, 1, 8, 2, 0, 'o', 7, 0));
  EXPECT_TRUE(cell_is(t, 2, 1, 8, 0, 1, 's', 7, 0));
  EXPECT_TRUE(cell_is(t, 2, 1, 8, 0, 2, 't', 7, 0));
  EXPECT_TRUE(cell_is(t, 2, 1, 8, 1, 2, 'e', 7, 0));
  EXPECT_TRUE(cell_untouched(t, 8, 2, 0));  // above the window
  EXPECT_TRUE(cell_untouched(t, 8, 2, 4));  // below it
  EXPECT_TRUE(cell_untouched(t, 8, 7, 1));  // right of it
}

TEST(TextWindow, ScrolledRowsAreInPlaceForCommandsAndForErasing) {
  // The same three rows; four line feeds on the last row. A command then draws a yellow pixel on
  // the blank bottom row (cell column 3, pixel row 2 of the cell), and one more line feed moves it
  // up with the text. Erasing up to the cursor on the middle row then takes the top row and the
  // middle row's first cell, where the text has them now.
  const std::string scrolled =
      red_screen_and_window("w0201060300") + "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n!|c0E|X140Q\r\ng\r\n";
  const Terminal t = testing::drawn(scrolled);
  EXPECT_TRUE(cell_is(t, 2, 1, 8, 0, 0, 'f', 7, 0));
  EXPECT_TRUE(cell_is(t, 2, 1, 8, 0, 1, 'g', 7, 0));
  EXPECT_TRUE(cell_is(t, 2, 1, 8, 0, 2, ' ', 7, 0));
  EXPECT_EQ(t.screen().at(40, 18), 14);
  EXPECT_TRUE(cell_untouched(t, 8, 2, 0));
  EXPECT_TRUE(cell_untouched(t, 8, 2, 4));

  const Terminal erased = testing::drawn(scrolled + "\x1b[2;1H\x1b[1J");
  EXPECT_TRUE(cell_is(erased, 2, 1, 8, 0, 0, ' ', 7, 0));
  EXPECT_TRUE(cell_is(erased, 2, 1, 8, 0, 1, ' ', 7, 0));
  EXPECT_EQ(erased.screen().at(40, 18), 14);
}

TEST(TextWindow, RedefiningTheSameWindowKeepsTheCursor) {
  const Terminal same = testing::drawn("!|w0000101000\r\nabc!|w0000101010\r\n");
  EXPECT_EQ(same.text_window().row(), 1);  // the line ended: row 1, column 0
  const Terminal moved = testing::drawn("!|w0000101000\r\nabc\r\n!|w0101101000\r\n");
  EXPECT_EQ(moved.text_window().row(), 0);
  EXPECT_EQ(moved.text_window().column(), 0);
  const Terminal kept = testing::drawn("!|w0000101000\r\nabc\r\n!|w0000101010\r\n");
  EXPECT_EQ(kept.text_window().row(), 1);
}

TEST(TextWindow, UnknownAndRipscripSequencesAreSkipped) {
  // ESC[! asks for the RIPscrip version: nothing to show, and the text after it is text.
  const Terminal t = testing::drawn(red_screen_and_window("w0000101000") + "\x1b[!Hi\x1b[5nZ");
  EXPECT_TRUE(cell_is(t, 0, 0, 8, 0, 0, 'H', 7, 0));
  EXPECT_TRUE(cell_is(t, 0, 0, 8, 1, 0, 'i', 7, 0));
  EXPECT_TRUE(cell_is(t, 0, 0, 8, 2, 0, 'Z', 7, 0));
}

TEST(TextWindow, TheNoPauseMacroIsTakenOutOfTheText) {
  const Terminal t = testing::drawn(red_screen_and_window("w0000101000") + "A@NOPAUSE@B@nopause@");
  EXPECT_TRUE(cell_is(t, 0, 0, 8, 0, 0, 'A', 7, 0));
  EXPECT_TRUE(cell_is(t, 0, 0, 8, 1, 0, 'B', 7, 0));
  EXPECT_EQ(t.text_window().column(), 2);
}

}  // namespace
}  // namespace tessarel::view
