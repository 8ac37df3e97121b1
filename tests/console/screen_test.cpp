#include "console/screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "errors/run_time_error.h"
#include "support/error_of.h"
#include "support/screen_rows.h"

namespace tessarel::console {
namespace {

using ::testing::ElementsAre;
using testing::error_of;
using testing::row_text;

struct Position {
  int row;
  int column;
  friend bool operator==(const Position&, const Position&) = default;
};

void PrintTo(const Position& position, std::ostream* out) {
  *out << "(" << position.row << "," << position.column << ")";
}

Position cursor(const Screen& screen) { return {screen.cursor_row(), screen.cursor_column()}; }

// Moves the cursor with the cursor-movement bytes, so that tests start where they need to.
void go_to(Screen& screen, int row, int column) {
  screen.write("\x0b" + std::string(static_cast<std::size_t>(row - 1), '\x1f') +
               std::string(static_cast<std::size_t>(column - 1), '\x1c'));
}

// A text whose every byte tells where it came from: 'A', 'B', ... 'Z', 'A', ...
std::string letters(int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    text += static_cast<char>('A' + i % 26);
  }
  return text;
}

bool row_blank(const Screen& screen, int row) {
  return row_text(screen, row) == std::string(static_cast<std::size_t>(screen.columns()), ' ');
}

class RecordingListener final : public ScreenListener {
 public:
  void bell() override { ++bells; }
  void leaving_written_row(int row) override { rows_left.push_back(row); }
  int bells = 0;
  std::vector<int> rows_left;
};

struct PlacementCase {
  const char* name;
  int columns;
  Position start;
  int length;
  Position first_byte;   // where the text's first byte lands
  Position after_print;  // the cursor after print
  Position after_end;    // the cursor after a following end print line
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class PrintPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PrintPlacement, StartsWhereTheNewRowRuleSaysAndWraps) {
  const PlacementCase& test = GetParam();
  Screen screen(25, test.columns);
  screen.clear();
  go_to(screen, test.start.row, test.start.column);
  const std::string text = letters(test.length);

  screen.print(text);

  EXPECT_EQ(screen.cell(test.first_byte.row, test.first_byte.column).character, 'A');
  EXPECT_EQ(cursor(screen), test.after_print);
  // Every byte is in the cell that follows the one before it, row after row.
  int row = test.first_byte.row;
  int column = test.first_byte.column;
  for (char byte : text) {
    ASSERT_EQ(screen.cell(row, column).character, static_cast<std::uint8_t>(byte))
        << "at row " << row << " column " << column;
    if (++column > test.columns) {
      column = 1;
      ++row;
    }
  }
  screen.end_print_line();
  EXPECT_EQ(cursor(screen), test.after_end);
}

INSTANTIATE_TEST_SUITE_P(
    Screen, PrintPlacement,
    ::testing::Values(
        PlacementCase{"UsageLineOn80Columns", 80, {1, 1}, 62, {1, 1}, {1, 63}, {2, 1}},
        PlacementCase{
            "UsageLineOn40ColumnsContinuesOnRow2", 40, {1, 1}, 62, {1, 1}, {2, 23}, {3, 1}},
        PlacementCase{
            "ShortTextThatDoesNotFitStartsOnNextRow", 80, {1, 60}, 30, {2, 1}, {2, 31}, {3, 1}},
        PlacementCase{
            "TextLongerThanARowStartsAtCursorAndWraps", 80, {1, 60}, 100, {1, 60}, {2, 80}, {3, 1}},
        PlacementCase{
            "TextThatExactlyFitsTheRestStaysOnRow", 80, {1, 60}, 21, {1, 60}, {2, 1}, {3, 1}},
        PlacementCase{"OneByteTooManyMovesToNextRow", 80, {1, 60}, 22, {2, 1}, {2, 23}, {3, 1}},
        PlacementCase{"FullRowThenEndPrintLineSkipsARow", 80, {5, 1}, 80, {5, 1}, {6, 1}, {7, 1}},
        PlacementCase{"FullRowFitsAfterMovingToNextRow", 80, {5, 2}, 80, {6, 1}, {7, 1}, {8, 1}},
        PlacementCase{"TextOfExactlyTwoRowsFromColumn1", 40, {3, 1}, 80, {3, 1}, {5, 1}, {6, 1}}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(Screen, FullRowOfFiveLeavesTheRowBelowEmpty) {
  Screen screen(25, 80);
  screen.clear();
  go_to(screen, 5, 1);
  screen.print(letters(80));
  screen.end_print_line();
  EXPECT_TRUE(row_blank(screen, 6));
  EXPECT_EQ(cursor(screen), (Position{7, 1}));
}

TEST(Screen, TextInCurrentAttributeAndClearBlanksInIt) {
  Screen screen(25, 80);
  screen.set_colour(14, 1, std::nullopt);
  screen.print("HI");
  EXPECT_EQ(screen.cell(1, 1), (Cell{'H', 0x1E}));
  screen.set_colour(4, 0, std::nullopt);
  screen.clear();
  EXPECT_EQ(screen.cell(1, 1), (Cell{' ', 4}));
  EXPECT_EQ(screen.cell(25, 80), (Cell{' ', 4}));
  EXPECT_EQ(cursor(screen), (Position{1, 1}));
}

TEST(Screen, PendingWrapOnTheBottomRowWaitsForTheNextOutput) {
  Screen screen(25, 80);
  screen.clear();
  go_to(screen, 24, 1);
  screen.print("ROW24");
  go_to(screen, 25, 1);
  const std::string bottom = letters(80);
  screen.print(bottom);

  EXPECT_TRUE(screen.wrap_pending());
  EXPECT_EQ(cursor(screen), (Position{25, 80}));
  EXPECT_EQ(row_text(screen, 25), bottom);  // no scroll yet

  screen.print("");
  EXPECT_TRUE(screen.wrap_pending());
  EXPECT_EQ(row_text(screen, 25), bottom);

  screen.print("X");
  EXPECT_FALSE(screen.wrap_pending());
  EXPECT_EQ(row_text(screen, 24), bottom);
  EXPECT_EQ(row_text(screen, 23).substr(0, 5), "ROW24");
  EXPECT_EQ(screen.cell(25, 1).character, 'X');
  EXPECT_EQ(cursor(screen), (Position{25, 2}));
}

TEST(Screen, PendingWrapCountsAsAFreshRowForTheNewRowRule) {
  Screen screen(25, 80);
  screen.clear();
  go_to(screen, 25, 1);
  screen.print(letters(80));
  screen.print("NEXT");  // fits a fresh row: it follows directly, as on any other row
  EXPECT_EQ(row_text(screen, 24), letters(80));
  EXPECT_EQ(row_text(screen, 25).substr(0, 4), "NEXT");
}

TEST(Screen, EndPrintLineWithPendingWrapScrollsTwice) {
  Screen screen(25, 80);
  screen.clear();
  go_to(screen, 25, 1);
  screen.print(letters(80));
  screen.end_print_line();
  EXPECT_EQ(row_text(screen, 23), letters(80));
  EXPECT_TRUE(row_blank(screen, 24));
  EXPECT_TRUE(row_blank(screen, 25));
  EXPECT_EQ(cursor(screen), (Position{25, 1}));
}

TEST(Screen, CharacterInTheBottomRightCornerScrollsAtOnceWhenMoreFollows) {
  Screen screen(25, 80);
  screen.clear();
  go_to(screen, 25, 1);
  screen.print(letters(81));
  EXPECT_FALSE(screen.wrap_pending());
  EXPECT_EQ(row_text(screen, 24), letters(80));
  EXPECT_EQ(screen.cell(25, 1).character, letters(81).back());
  EXPECT_EQ(cursor(screen), (Position{25, 2}));
}

TEST(Screen, ScrollMovesRowsUpAndBlanksTheBottomInTheCurrentAttribute) {
  Screen screen(3, 10);
  screen.clear();
  screen.print("ONE\r");
  screen.print("TWO\r");
  screen.set_colour(2, 1, std::nullopt);
  screen.print("THREE\r");
  EXPECT_EQ(row_text(screen, 1), "TWO       ");
  EXPECT_EQ(row_text(screen, 2), "THREE     ");
  EXPECT_TRUE(row_blank(screen, 3));
  EXPECT_EQ(screen.cell(3, 1).attribute, 0x12);
  EXPECT_EQ(screen.cell(1, 5).attribute, kDefaultAttribute);  // blanks moved with their row
  EXPECT_EQ(cursor(screen), (Position{3, 1}));
}

TEST(Screen, WriteHasNoNewRowRule) {
  Screen screen(25, 80);
  screen.clear();
  go_to(screen, 2, 75);
  screen.write("Error 53 at");
  EXPECT_EQ(row_text(screen, 2).substr(74), "Error ");
  EXPECT_EQ(row_text(screen, 3).substr(0, 5), "53 at");
}

struct ControlCase {
  const char* name;
  int rows;
  int columns;
  Position start;
  std::string bytes;
  Position expected;
};

void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

class ControlBytes : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlBytes, MoveTheCursor) {
  const ControlCase& test = GetParam();
  Screen screen(test.rows, test.columns);
  screen.clear();
  go_to(screen, test.start.row, test.start.column);
  screen.write(test.bytes);
  EXPECT_EQ(cursor(screen), test.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screen, ControlBytes,
    ::testing::Values(
        ControlCase{"CarriageReturnLineFeedMovesTwoRows", 25, 80, {3, 5}, "\r\n", {5, 1}},
        ControlCase{"LineFeedAlone", 25, 80, {3, 5}, "\n", {4, 1}},
        ControlCase{"HomeGoesToTopLeft", 25, 80, {7, 9}, "\x0b", {1, 1}},
        ControlCase{"RightMovesOneColumn", 25, 80, {4, 4}, "\x1c", {4, 5}},
        ControlCase{"RightPastTheEdgeGoesToNextRow", 25, 80, {4, 80}, "\x1c", {5, 1}},
        ControlCase{"RightInTheBottomRightCornerStays", 25, 80, {25, 80}, "\x1c", {25, 80}},
        ControlCase{"LeftMovesOneColumn", 25, 80, {4, 4}, "\x1d", {4, 3}},
        ControlCase{"LeftBeforeColumn1GoesToPreviousRow", 25, 80, {4, 1}, "\x1d", {3, 80}},
        ControlCase{"LeftBeforeColumn1On40Columns", 25, 40, {4, 1}, "\x1d", {3, 40}},
        ControlCase{"LeftInTheTopLeftCornerStays", 25, 80, {1, 1}, "\x1d", {1, 1}},
        ControlCase{"UpMovesOneRow", 25, 80, {4, 4}, "\x1e", {3, 4}},
        ControlCase{"UpOnRow1Stays", 25, 80, {1, 4}, "\x1e", {1, 4}},
        ControlCase{"DownMovesOneRow", 25, 80, {4, 4}, "\x1f", {5, 4}},
        ControlCase{"DownOnTheBottomRowStays", 25, 80, {25, 4}, "\x1f", {25, 4}},
        ControlCase{"BellDoesNotMove", 25, 80, {4, 4}, "\x07", {4, 4}},
        ControlCase{"BackspaceIsACharacter", 25, 80, {4, 4}, "\x08", {4, 5}},
        ControlCase{"TabInColumn1WritesOneBlank", 25, 80, {1, 1}, "\t", {1, 2}},
        ControlCase{"TabInColumn2WritesEight", 25, 80, {1, 2}, "\t", {1, 10}},
        ControlCase{"TabInColumn3GoesToColumn10", 25, 80, {1, 3}, "\t", {1, 10}},
        ControlCase{"TabInColumn9GoesToColumn10", 25, 80, {1, 9}, "\t", {1, 10}},
        ControlCase{"TabInColumn10GoesToColumn18", 25, 80, {1, 10}, "\t", {1, 18}},
        ControlCase{"TabPastTheEdgeGoesToNextRow", 25, 80, {1, 76}, "\t", {2, 1}},
        ControlCase{"TabPastTheEdgeOn40Columns", 25, 40, {1, 35}, "\t", {2, 1}},
        ControlCase{"TabPastTheEdgeOfTheBottomRowScrolls", 25, 80, {25, 76}, "\t", {25, 1}}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(Screen, TabWritesBlanksInTheCurrentAttribute) {
  Screen screen(25, 80);
  screen.print("XXXXXXXXXXXX");
  screen.set_colour(1, 2, std::nullopt);
  screen.write("\x0b\x1c\t");
  for (int column = 2; column <= 9; ++column) {
    EXPECT_EQ(screen.cell(1, column), (Cell{' ', 0x21})) << column;
  }
  EXPECT_EQ(screen.cell(1, 10), (Cell{'X', kDefaultAttribute}));
}

TEST(Screen, TabPastTheEdgeBlanksToTheEdge) {
  Screen screen(25, 80);
  screen.print(std::string(80, 'X'));
  screen.write("\x1e\x0b" + std::string(75, '\x1c') + "\tY");
  EXPECT_EQ(row_text(screen, 1), std::string(75, 'X') + "     ");
  EXPECT_EQ(screen.cell(2, 1).character, 'Y');
}

TEST(Screen, CursorMovesWriteNothing) {
  Screen screen(25, 80);
  screen.clear();
  screen.print("AB");
  screen.write("\x1d\x1d\x1e\x1f\x1c\x0b");
  EXPECT_EQ(row_text(screen, 1).substr(0, 3), "AB ");
  screen.write("Z");
  EXPECT_EQ(row_text(screen, 1).substr(0, 3), "ZB ");
}

TEST(Screen, FormFeedClearsAndHomes) {
  Screen screen(25, 80);
  screen.print("OLD TEXT\r");
  screen.set_colour(0, 7, std::nullopt);
  screen.write("\x0cNEW");
  EXPECT_EQ(row_text(screen, 1).substr(0, 4), "NEW ");
  EXPECT_TRUE(row_blank(screen, 2));
  EXPECT_EQ(screen.cell(25, 80).attribute, 0x70);
  EXPECT_EQ(cursor(screen), (Position{1, 4}));
}

TEST(Screen, BytesThatAreNotControlBytesAreStoredAsCharacters) {
  Screen screen(25, 80);
  std::string bytes;
  for (int byte = 0; byte < 32; ++byte) {
    if (byte != 7 && byte != 9 && byte != 10 && byte != 11 && byte != 12 && byte != 13 &&
        byte < 28) {
      bytes += static_cast<char>(byte);
    }
  }
  bytes += "\x7f\x80\xff";
  screen.print(bytes);
  ASSERT_EQ(bytes.size(), 25U);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    EXPECT_EQ(screen.cell(1, static_cast<int>(i) + 1).character,
              static_cast<std::uint8_t>(bytes[i]));
  }
  EXPECT_EQ(cursor(screen), (Position{1, 26}));
}

TEST(Screen, BellAsksTheListenerForATone) {
  Screen screen(25, 80);
  RecordingListener listener;
  screen.set_listener(&listener);
  screen.print("A\aB\a");
  EXPECT_EQ(listener.bells, 2);
  EXPECT_EQ(row_text(screen, 1).substr(0, 3), "AB ");
}

TEST(Screen, ListenerThatThrowsStopsTheText) {
  class Failing final : public ScreenListener {
   public:
    void bell() override { throw RunTimeError(errors::kOutOfMemory); }
    void leaving_written_row(int /*row*/) override {}
  } failing;
  Screen screen(25, 80);
  screen.set_listener(&failing);
  EXPECT_THROW(screen.print("AB\aCD"), RunTimeError);
  EXPECT_EQ(row_text(screen, 1).substr(0, 3), "AB ");
}

TEST(Screen, ReportsEachWrittenRowAsTheCursorLeavesIt) {
  Screen screen(3, 10);
  RecordingListener listener;
  screen.set_listener(&listener);
  screen.clear();
  screen.end_print_line();  // row 1 received nothing
  screen.print("TWO");
  screen.end_print_line();
  screen.print(letters(12));  // row 3, then the bottom row scrolls: row 3 is left mid-text
  screen.write("\x1e");       // up from the new bottom row
  screen.write("X\x0c");      // clear leaves the row
  EXPECT_THAT(listener.rows_left, ElementsAre(2, 3, 3, 2));
}

struct ColourStep {
  std::optional<int> foreground;
  std::optional<int> background;
  std::optional<int> border;
  bool raises;
};

struct ColourCase {
  const char* name;
  std::vector<ColourStep> steps;
  Attribute attribute;
  int border;
};

void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class SetColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(SetColour, ChangesAttributeAndBorder) {
  const ColourCase& test = GetParam();
  Screen screen(25, 80);
  for (const ColourStep& step : test.steps) {
    EXPECT_EQ(error_of([&] { screen.set_colour(step.foreground, step.background, step.border); }),
              step.raises ? errors::kIllegalFunctionCall : 0);
  }
  EXPECT_EQ(screen.attribute(), test.attribute);
  EXPECT_EQ(screen.border(), test.border);
}

constexpr std::optional<int> kNone = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Screen, SetColour,
    ::testing::Values(
        ColourCase{"StartsLightGreyOnBlack", {}, 0x07, 0},
        ColourCase{"YellowOnBlack", {{14, 0, kNone, false}}, 0x0E, 0},
        ColourCase{"Foreground16IsBlinkingBlack", {{16, kNone, kNone, false}}, 0x80, 0},
        ColourCase{"Foreground31IsBlinkingWhite", {{31, kNone, kNone, false}}, 0x8F, 0},
        ColourCase{"LaterForeground15IsSteadyWhite",
                   {{31, kNone, kNone, false}, {15, kNone, kNone, false}},
                   0x0F,
                   0},
        ColourCase{"ForegroundKeepsBackground",
                   {{kNone, 3, kNone, false}, {20, kNone, kNone, false}},
                   0xB4,
                   0},
        ColourCase{"BackgroundKeepsForegroundAndBlink",
                   {{18, kNone, kNone, false}, {kNone, 5, kNone, false}},
                   0xD2,
                   0},
        ColourCase{"Background9LooksLikeBackground1", {{kNone, 9, kNone, false}}, 0x17, 0},
        ColourCase{"Background15LooksLikeBackground7", {{kNone, 15, kNone, false}}, 0x77, 0},
        ColourCase{"BorderAlone", {{kNone, kNone, 12, false}}, 0x07, 12},
        ColourCase{"NothingGivenChangesNothing",
                   {{14, 2, 3, false}, {kNone, kNone, kNone, false}},
                   0x2E,
                   3},
        ColourCase{"Foreground32Raises", {{32, kNone, kNone, true}}, 0x07, 0},
        ColourCase{"NegativeForegroundRaises", {{-1, 1, kNone, true}}, 0x07, 0},
        ColourCase{"Background16Raises", {{kNone, 16, kNone, true}}, 0x07, 0},
        ColourCase{"ForegroundTakesEffectBeforeBadBackground", {{14, 16, 4, true}}, 0x0E, 0},
        ColourCase{"ColoursTakeEffectBeforeBadBorder", {{1, 2, 16, true}}, 0x21, 0},
        ColourCase{"NegativeBorderRaises", {{kNone, kNone, -1, true}}, 0x07, 0}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

}  // namespace
}  // namespace tessarel::console
