// The Windows console's drawing: what the console layer renders for a terminal, carried out on a
// console window, must leave that window showing exactly the screen model, cell for cell, in the
// PC's own attribute bytes. The window here is a grid that records what the console API calls
// would have done.
#include "platform/windows/console_sequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/screen.h"
#include "console/vt_renderer.h"

namespace tessarel::platform {
namespace {

struct GridCell {
  wchar_t character = L'?';  // never written
  std::uint16_t attribute = 0xFFFF;
};

class GridWindow final : public ConsoleWindow {
 public:
  GridWindow(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

  void write_cells(int row, int column, std::wstring_view characters,
                   std::uint16_t attribute) override {
    ASSERT_GE(row, 1);
    ASSERT_LE(row, rows_);
    ASSERT_GE(column, 1);
    ASSERT_LE(column + static_cast<int>(characters.size()) - 1, columns_) << "past the row";
    for (std::size_t i = 0; i < characters.size(); ++i) {
      cell(row, column + static_cast<int>(i)) = {characters[i], attribute};
    }
  }
  void erase(std::uint16_t attribute) override {
    for (GridCell& each : cells_) each = {L' ', attribute};
  }
  void scroll_up(std::uint16_t attribute) override {
    cells_.erase(cells_.begin(), cells_.begin() + columns_);
    cells_.resize(cells_.size() + static_cast<std::size_t>(columns_), GridCell{L' ', attribute});
    ++scrolls;
  }
  void place_cursor(int row, int column) override {
    cursor_row = row;
    cursor_column = column;
  }
  void show_cursor(bool visible) override { cursor_visible = visible; }

  GridCell& cell(int row, int column) {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }

  int cursor_row = 0;
  int cursor_column = 0;
  bool cursor_visible = true;
  int scrolls = 0;

 private:
  int rows_;
  int columns_;
  std::vector<GridCell> cells_;
};

// The window shows the screen: every cell's character in Unicode, its attribute unchanged.
void expect_shows(GridWindow& window, const console::Screen& screen) {
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int column = 1; column <= screen.columns(); ++column) {
      const console::Cell& expected = screen.cell(row, column);
      const GridCell& shown = window.cell(row, column);
      EXPECT_EQ(static_cast<char32_t>(shown.character),
                console::cp437_to_unicode(expected.character))
          << "row " << row << ", column " << column;
      EXPECT_EQ(shown.attribute, expected.attribute) << "row " << row << ", column " << column;
    }
  }
}

class ConsoleSequencesTest : public ::testing::Test {
 protected:
  static constexpr int kRows = 6;
  static constexpr int kColumns = 20;

  void show() { sequences_.write(renderer_.render(screen_)); }

  console::Screen screen_{kRows, kColumns};
  console::VtRenderer renderer_{kRows, kColumns, /*utf8=*/true};
  GridWindow window_{kRows, kColumns};
  ConsoleSequences sequences_{window_, kRows, kColumns};
};

// Every byte the screen shows as a character: all but those that move the cursor or beep.
std::string shown_bytes() {
  const std::string controls = "\a\t\n\v\f\r\x1c\x1d\x1e\x1f";
  std::string bytes;
  for (int i = 0; i < 256; ++i) {
    const auto byte = static_cast<char>(i);
    if (controls.find(byte) == std::string::npos) bytes.push_back(byte);
  }
  return bytes;
}

TEST_F(ConsoleSequencesTest, EveryColourAndCharacterArrivesAsThePcShowsIt) {
  screen_.clear();
  // The 16 foregrounds, blinking and not, on backgrounds 0, 3 and 6, each with the next bytes of
  // every kind: letters, box drawing, the pictures of the low bytes, the upper half.
  const std::string bytes = shown_bytes();
  std::size_t next = 0;
  for (int foreground = 0; foreground < 32; ++foreground) {
    for (int background = 0; background < 8; background += 3) {
      screen_.set_colour(foreground, background, std::nullopt);
      screen_.write(std::string_view(bytes).substr(next % (bytes.size() - 1), 1));
      ++next;
    }
  }
  show();
  expect_shows(window_, screen_);
}

TEST_F(ConsoleSequencesTest, ScrollingMovesTheWindowsRowsAsTheScreensMove) {
  screen_.clear();
  show();
  for (int line = 0; line < 9; ++line) {
    screen_.set_colour(line + 1, line % 8, std::nullopt);
    screen_.print("line " + std::to_string(line));
    screen_.end_print_line();
    show();
    expect_shows(window_, screen_);
  }
  EXPECT_GT(window_.scrolls, 0) << "the renderer scrolled instead of redrawing";
}

TEST_F(ConsoleSequencesTest, TheBottomRightCellIsWrittenWithoutAScroll) {
  screen_.clear();
  screen_.print("top");
  show();
  screen_.write(std::string(static_cast<std::size_t>(kColumns * kRows - 3), '#'));
  show();
  EXPECT_EQ(window_.scrolls, 0);
  expect_shows(window_, screen_);
}

TEST_F(ConsoleSequencesTest, TheCursorIsHiddenForTheRunAndGivenBackOnARowOfItsOwn) {
  sequences_.write(console::VtRenderer::start());
  EXPECT_FALSE(window_.cursor_visible);
  screen_.clear();
  screen_.print("Error 53");
  screen_.end_print_line();
  screen_.print("at");
  show();
  EXPECT_EQ(window_.cursor_row, 2);
  EXPECT_EQ(window_.cursor_column, 3);
  sequences_.write(console::VtRenderer::finish(screen_));
  EXPECT_TRUE(window_.cursor_visible);
  EXPECT_EQ(window_.cursor_row, 3);
  EXPECT_EQ(window_.cursor_column, 1);
  expect_shows(window_, screen_);
}

// The run's light grey on black is drawn in the user's own colours, as on a terminal; every
// other attribute is the PC's exactly, whatever the user's colours are.
TEST(ConsoleSequencesColours, TheDefaultAttributeIsTheUsersOwn) {
  constexpr std::uint16_t kUsers = 0x9F;  // bright white on a bright blue
  console::Screen screen(2, 10);
  console::VtRenderer renderer(2, 10, /*utf8=*/true);
  GridWindow window(2, 10);
  ConsoleSequences sequences(window, 2, 10, kUsers);
  screen.clear();
  screen.print("grey");
  screen.set_colour(14, 1, std::nullopt);
  screen.print("yellow");
  sequences.write(renderer.render(screen));
  EXPECT_EQ(window.cell(1, 1).attribute, kUsers);
  EXPECT_EQ(window.cell(1, 5).attribute, 0x1E);
  EXPECT_EQ(window.cell(2, 1).attribute, kUsers) << "a blank of the cleared screen";
}

TEST_F(ConsoleSequencesTest, MalformedInputIsDroppedOrReplacedNeverDrawnPastTheRow) {
  sequences_.write("\x1b[2;19Habcdef");  // runs past the last column
  EXPECT_EQ(window_.cell(2, 19).character, L'a');
  EXPECT_EQ(window_.cell(2, 20).character, L'b');
  sequences_.write("\x1b[3;1H\xff\xe2\x95");  // a stray byte, a character cut short
  EXPECT_EQ(window_.cell(3, 1).character, L'\xFFFD');
  EXPECT_EQ(window_.cell(3, 2).character, L'\xFFFD');
  sequences_.write("\x1b[4;1H\a\b\r\x1b[");  // control bytes and an unfinished sequence
  EXPECT_EQ(window_.cell(4, 1).character, L'?');
  EXPECT_EQ(window_.cursor_row, 4);
  EXPECT_EQ(window_.cursor_column, 1);
}

}  // namespace
}  // namespace tessarel::platform
