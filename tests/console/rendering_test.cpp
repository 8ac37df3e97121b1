#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "console/vt_renderer.h"
#include "console/vt_screen.h"
#include "support/fake_platform.h"

namespace tessarel::console {
namespace {

using testing::FakeClock;
using testing::FakeMemory;
using testing::FakeSpeaker;
using testing::FakeTerminal;
using testing::VtScreen;

// The rendition each attribute is shown in: every PC colour as a foreground, every background
// twice, and blinking with dark and bright foregrounds. PC 1 is ANSI blue, 2 green, 3 cyan,
// 4 red, 5 magenta, 6 brown (ANSI yellow), 7 light grey, and the bright PC colours 8-15 are the
// bright ANSI ones. The rendering tests below draw only in these attributes.
struct ColourCase {
  Attribute attribute;
  const char* sent;
};
constexpr ColourCase kColourCases[] = {
    {0x70, "\x1b[0;30;47m"},    // black on light grey
    {0x61, "\x1b[0;34;43m"},    // blue on brown
    {0x52, "\x1b[0;32;45m"},    // green on magenta
    {0x43, "\x1b[0;36;41m"},    // cyan on red
    {0x34, "\x1b[0;31;46m"},    // red on cyan
    {0x25, "\x1b[0;35;42m"},    // magenta on green
    {0x16, "\x1b[0;33;44m"},    // brown on blue
    {0x07, "\x1b[0m"},          // light grey on black: the terminal's own colours
    {0x87, "\x1b[0;5;37;40m"},  // blinking light grey on black
    {0x17, "\x1b[0;37;44m"},    // light grey on blue
    {0xF8, "\x1b[0;5;90;47m"},  // blinking dark grey on light grey
    {0xE9, "\x1b[0;5;94;43m"},  // blinking light blue on brown
    {0xDA, "\x1b[0;5;92;45m"},  // blinking light green on magenta
    {0xCB, "\x1b[0;5;96;41m"},  // blinking light cyan on red
    {0xBC, "\x1b[0;5;91;46m"},  // blinking light red on cyan
    {0xAD, "\x1b[0;5;95;42m"},  // blinking light magenta on green
    {0x9E, "\x1b[0;5;93;44m"},  // blinking yellow on blue
    {0x8F, "\x1b[0;5;97;40m"},  // blinking white on black
    {0x0E, "\x1b[0;93;40m"},    // the usage message's yellow
    {0x1E, "\x1b[0;93;44m"},    // yellow on blue
    {0x21, "\x1b[0;34;42m"},    // blue on green
    {0x84, "\x1b[0;5;31;40m"},  // blinking red on black
    {0x9C, "\x1b[0;5;91;44m"},  // blinking light red on blue
};

// The parameters of the rendition an attribute of the table is shown in, as the emulated
// terminal keeps them ("0;5;37;40").
std::string expected_rendition(Attribute attribute) {
  for (const ColourCase& test : kColourCases) {
    if (test.attribute == attribute) {
      const std::string sent = test.sent;
      return sent.substr(2, sent.size() - 3);
    }
  }
  ADD_FAILURE() << "attribute " << int{attribute} << " has no expected rendition";
  return {};
}

TEST(ColourMapping, EachPcColourSelectsItsAnsiColour) {
  for (const ColourCase& test : kColourCases) {
    EXPECT_EQ(select_graphic_rendition(test.attribute), test.sent)
        << "attribute " << int{test.attribute};
  }
}

struct GlyphCase {
  std::uint8_t byte;
  char32_t unicode;
};

TEST(Cp437, BytesShowAsThePcCharacters) {
  const GlyphCase cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x08, U'\u25D8'}, {0x0A, U'\u25D9'},
      {0x0D, U'\u266A'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},
      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9B, U'\u00A2'}, {0x9E, U'\u20A7'},
      {0xA9, U'\u2310'}, {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'},
      {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xEE, U'\u03B5'}, {0xF9, U'\u2219'},
      {0xFA, U'\u00B7'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const GlyphCase& test : cases) {
    EXPECT_EQ(cp437_to_unicode(test.byte), test.unicode) << "byte " << int{test.byte};
  }
}

TEST(Cp437, EveryByteButZeroHasItsOwnPrintableCharacter) {
  std::u32string seen;
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t code = cp437_to_unicode(static_cast<std::uint8_t>(byte));
    EXPECT_FALSE(code < 0x20 || (code >= 0x7F && code < 0xA0)) << "byte " << byte;
    EXPECT_EQ(seen.find(code), std::u32string::npos) << "byte " << byte;
    seen += code;
  }
}

TEST(Cp437, GlyphsAreUtf8OrSafeSingleBytes) {
  const struct {
    std::uint8_t byte;
    bool utf8;
    std::string sent;
  } cases[] = {
      {0x41, true, "A"},  {0x08, true, "\u25D8"}, {0x80, true, "\u00C7"}, {0xB0, true, "\u2591"},
      {0x41, false, "A"}, {0x08, false, "?"},     {0x1B, false, "?"},     {0x7F, false, "?"},
      {0x9B, false, "?"}, {0xB0, false, "\xB0"},  {0xFF, false, "\xFF"},
  };
  for (const auto& test : cases) {
    std::string out;
    append_glyph(out, test.byte, test.utf8);
    EXPECT_EQ(out, test.sent) << "byte " << int{test.byte} << (test.utf8 ? " utf8" : " raw");
  }
  std::string four;
  append_utf8(four, U'\U0001F600');
  EXPECT_EQ(four, "\xF0\x9F\x98\x80");
}

class Rendering : public ::testing::Test {
 protected:
  explicit Rendering(int rows = 25, int columns = 80, bool utf8 = true)
      : terminal_(true, utf8, platform::TerminalSize{rows, columns}),
        vt_(rows, columns, utf8),
        console_(terminal_, clock_, speaker_, memory_) {}

  // Hands the console's new output to the emulated terminal.
  std::string pass_on() {
    std::string output = terminal_.take_output();
    vt_.feed(output);
    return output;
  }

  // The terminal shows every cell of the screen in its character and colours.
  void expect_terminal_shows_screen() {
    const Screen& screen = console_.screen();
    for (int row = 1; row <= screen.rows(); ++row) {
      for (int column = 1; column <= screen.columns(); ++column) {
        const Cell& cell = screen.cell(row, column);
        const VtScreen::Cell& shown = vt_.at(row, column);
        ASSERT_EQ(shown.glyph, cp437_to_unicode(cell.character))
            << "row " << row << " column " << column;
        ASSERT_EQ(shown.rendition, expected_rendition(cell.attribute))
            << "row " << row << " column " << column;
      }
    }
  }

  FakeTerminal terminal_;
  FakeClock clock_;
  FakeSpeaker speaker_{clock_};
  FakeMemory memory_;
  VtScreen vt_;
  Console console_;
};

TEST_F(Rendering, HidesTheCursorForTheRunAndGivesItBackAtTheConsolePosition) {
  pass_on();
  EXPECT_FALSE(vt_.cursor_visible);
  console_.clear_screen();
  console_.set_colour(14, 0);
  console_.print_text("YOU NEED TO SPECIFY A FILENAME TO CONVERT ON THE COMMAND LINE!");
  console_.end_print_line();
  console_.print_text("FOR EXAMPLE...TESSAREL HELLO1.BBS");
  console_.end_print_line();
  pass_on();
  EXPECT_FALSE(vt_.cursor_visible);

  console_.finish();
  const std::string finish = pass_on();
  EXPECT_TRUE(vt_.cursor_visible);
  EXPECT_EQ(vt_.cursor_row, 3);
  EXPECT_EQ(vt_.cursor_column, 1);
  EXPECT_EQ(finish.find_first_of("\r\n"), std::string::npos) << "already in column 1";
  EXPECT_EQ(vt_.erases, 1);  // the run's clear only: the screen stays
  EXPECT_EQ(vt_.rendition(), "0");
  expect_terminal_shows_screen();
  EXPECT_EQ(vt_.unexpected, 0);
}

// However the run ends, the shell's prompt that follows starts a row of its own: a cursor that is
// not in column 1 goes on to column 1 of the next row, scrolling the terminal on the bottom row. A
// report's line in words stands on that row, in the terminal's own colours, and the prompt after
// it.
struct EndingCase {
  std::string name;
  std::function<void(Console&)> run;
  int row;               // where the cursor is left
  int scrolls;           // of the terminal, by the ending itself
  std::u32string above;  // what the row above the cursor shows then
  std::string note{};    // the report's line in words
};

void to_bottom_row(Console& console) {
  console.clear_screen();
  for (int row = 1; row < 25; ++row) console.end_print_line();
}

void report_after_the_clear(Console& console) {
  console.clear_screen();
  console.begin_report();
  console.write_report_text("Error 53 at pgm-ctr: 257");
}

void report_on_the_bottom_row(Console& console) {
  to_bottom_row(console);
  console.write_report_text("Error 7");
}

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class Ending : public Rendering, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(Ending, LeavesTheCursorInColumn1OfARowOfItsOwn) {
  const EndingCase& c = GetParam();
  c.run(console_);
  if (!c.note.empty()) console_.add_note(c.note);
  pass_on();
  const int scrolls_before = vt_.scrolls;
  // A terminating signal from here on would write the same ending as the console's own end.
  VtScreen after_signal = vt_;
  after_signal.feed(terminal_.ending_for_signals());

  console_.finish();
  pass_on();
  EXPECT_TRUE(vt_.cursor_visible);
  EXPECT_EQ(vt_.cursor_row, c.row);
  EXPECT_EQ(vt_.cursor_column, 1);
  EXPECT_EQ(vt_.scrolls - scrolls_before, c.scrolls);
  EXPECT_EQ(vt_.row_glyphs(c.row - 1).substr(0, c.above.size()), c.above);
  EXPECT_EQ(vt_.at(c.row - 1, 1).rendition, "0");
  EXPECT_EQ(vt_.row_glyphs(c.row), std::u32string(80, U' ')) << "the prompt's row is empty";
  EXPECT_EQ(vt_.rendition(), "0");
  EXPECT_EQ(vt_.unexpected, 0);

  EXPECT_TRUE(after_signal.cursor_visible);
  EXPECT_EQ(after_signal.cursor_row, c.row);
  EXPECT_EQ(after_signal.cursor_column, 1);
  EXPECT_EQ(after_signal.row_glyphs(c.row - 1), vt_.row_glyphs(c.row - 1));
  EXPECT_EQ(terminal_.ending_for_signals(), "") << "once given back, a signal writes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Ending,
    ::testing::Values(EndingCase{"AReportAfterTheClear", report_after_the_clear, 3, 0,
                                 U"Error 53 at pgm-ctr: 257 "},
                      EndingCase{"AReportAndItsLineInWords", report_after_the_clear, 4, 0,
                                 U"tessarel: X: no such file ", "tessarel: X: no such file"},
                      EndingCase{"ACursorAlreadyInColumn1",
                                 [](Console& console) {
                                   console.clear_screen();
                                   console.print_text("LINE");
                                   console.end_print_line();
                                 },
                                 2, 0, U"LINE "},
                      EndingCase{"AReportOnTheBottomRow", report_on_the_bottom_row, 25, 1,
                                 U"Error 7 "},
                      EndingCase{"AReportAndItsLineInWordsOnTheBottomRow", report_on_the_bottom_row,
                                 25, 2, U"tessarel: out of memory ", "tessarel: out of memory"},
                      EndingCase{"AWrapPendingInTheBottomRightCorner",
                                 [](Console& console) {
                                   to_bottom_row(console);
                                   console.print_text(std::string(80, 'x'));
                                 },
                                 25, 1, std::u32string(80, U'x')}),
    [](const auto& test) { return test.param.name; });

TEST_F(Rendering, BeforeAnythingIsDrawnASignalOnlyShowsTheCursorAgain) {
  EXPECT_EQ(terminal_.ending_for_signals(), "\x1b[?25h");
}

TEST(PlainEnding, NeverGivesASignalControlSequences) {
  FakeTerminal terminal(/*interactive=*/false);
  FakeClock clock;
  FakeSpeaker speaker(clock);
  Console console(terminal, clock, speaker);
  console.clear_screen();
  console.begin_report();
  console.write_report_text("Error 53");
  EXPECT_EQ(terminal.ending_for_signals(), "");
  console.finish();
  EXPECT_EQ(terminal.output(), "Error 53\n");
}

TEST_F(Rendering, EachCallShowsItsOutputAtOnce) {
  console_.clear_screen();
  pass_on();
  console_.print_text("HELLO");
  pass_on();
  EXPECT_EQ(vt_.row_glyphs(1).substr(0, 6), U"HELLO ");
  EXPECT_EQ(vt_.at(1, 1).rendition, "0");
  console_.set_colour(14, 1);
  console_.print_text(" WORLD");
  pass_on();
  EXPECT_EQ(vt_.row_glyphs(1).substr(0, 12), U"HELLO WORLD ");
  EXPECT_EQ(vt_.at(1, 7).rendition, "0;93;44");
  EXPECT_EQ(vt_.at(1, 5).rendition, "0");
}

TEST_F(Rendering, OnlyChangedCellsAreSent) {
  console_.clear_screen();
  console_.print_text(std::string(70, 'X'));
  pass_on();
  console_.print_text("!");
  const std::string output = pass_on();
  EXPECT_EQ(output.find('X'), std::string::npos);
  EXPECT_LT(output.size(), 16U) << output;
  console_.set_colour(1, 2);
  EXPECT_TRUE(pass_on().empty());  // a colour change alone shows nothing
  console_.end_print_line();
  EXPECT_TRUE(pass_on().empty());  // nor does a cursor move
  expect_terminal_shows_screen();
}

TEST_F(Rendering, ALineGoesOutAsOneRunOfText) {
  console_.clear_screen();
  console_.set_colour(14, 0);
  pass_on();
  const std::string line = "YOU NEED TO SPECIFY A FILENAME TO CONVERT ON THE COMMAND LINE!";
  console_.print_text(line);
  const std::string output = pass_on();
  const auto at = output.find(line);
  ASSERT_NE(at, std::string::npos) << output;
  EXPECT_EQ(output.substr(0, at), "\x1b[1;1H\x1b[0;93;40m");  // home, where the clear left it
  EXPECT_EQ(output.size(), at + line.size());
  expect_terminal_shows_screen();
}

TEST_F(Rendering, ScrollingScrollsTheTerminalInsteadOfRedrawing) {
  console_.clear_screen();
  for (int row = 1; row <= 25; ++row) {
    console_.print_text("LINE " + std::to_string(row));
    if (row < 25) {
      console_.end_print_line();
    }
  }
  pass_on();
  console_.end_print_line();
  const std::string output = pass_on();
  EXPECT_EQ(vt_.scrolls, 1);
  EXPECT_EQ(output.find("LINE"), std::string::npos);
  EXPECT_EQ(vt_.erases, 1);
  expect_terminal_shows_screen();
}

TEST_F(Rendering, TextWrittenAfterAScrollLandsWhereTheTerminalMovedTheRows) {
  console_.clear_screen();
  console_.print_text(std::string(24, '\x1f') + "BBBB");  // row 25
  console_.print_text("\x1e\x0d");                        // up to row 24, then end the line
  console_.print_text(
      "\x1e"
      "AAAA");  // row 24 again
  pass_on();
  console_.print_text("\x1f");
  console_.end_print_line();  // the bottom row ends: the screen scrolls
  pass_on();
  ASSERT_EQ(vt_.scrolls, 1);
  // Row 24 now holds what row 25 held; writing row 24's old text there must be drawn.
  console_.print_text(
      "\x1e"
      "AAAA");
  pass_on();
  EXPECT_EQ(vt_.row_glyphs(24).substr(0, 4), U"AAAA");
  expect_terminal_shows_screen();
}

TEST_F(Rendering, CellsNeverWrittenKeepWhatTheTerminalShowed) {
  vt_.fill(U'x');
  pass_on();
  console_.print_text("HI");
  pass_on();
  EXPECT_EQ(vt_.row_glyphs(1).substr(0, 4), U"HIxx");
  EXPECT_EQ(vt_.at(2, 1).glyph, U'x');
  console_.end_print_line();
  for (int row = 2; row <= 25; ++row) {
    console_.end_print_line();
  }
  pass_on();
  // One scroll carried the terminal's old rows up with the screen's.
  EXPECT_EQ(vt_.scrolls, 1);
  EXPECT_EQ(vt_.row_glyphs(1), std::u32string(80, U'x'));
  EXPECT_EQ(vt_.row_glyphs(25), std::u32string(80, U' '));
}

TEST_F(Rendering, PcCharactersAreSentAsUtf8) {
  console_.clear_screen();
  console_.print_text("\x08\xb0\x01\x80");
  EXPECT_NE(pass_on().find("\u25D8\u2591\u263A\u00C7"), std::string::npos);
  EXPECT_EQ(vt_.row_glyphs(1).substr(0, 4), U"\u25D8\u2591\u263A\u00C7");
}

class RawRendering : public Rendering {
 protected:
  RawRendering() : Rendering(25, 80, false) {}
};

TEST_F(RawRendering, PcCharactersAreSentAsBytesAndControlsAsQuestionMarks) {
  console_.clear_screen();
  console_.print_text(
      "\x08\xb0\x1b"
      "A");
  const std::string output = pass_on();
  EXPECT_NE(output.find("?\xb0?A"), std::string::npos);
  EXPECT_EQ(vt_.unexpected, 0);
}

class NarrowRendering : public Rendering {
 protected:
  NarrowRendering() : Rendering(25, 40) {}
};

TEST_F(NarrowRendering, TheTerminalShowsTheScreenAfterEveryCall) {
  std::mt19937 random(20240601);
  const std::string pieces[] = {"\r",   "\n",   "\t",   "\x0b", "\x1c\x1c", "\x1d",
                                "\x1e", "\x1f", "\x08", "A",    "\xdb\xb1", "\x0c"};
  console_.clear_screen();
  for (int step = 0; step < 600; ++step) {
    switch (random() % 6) {
      case 0: {
        // A colour of the table: blinking is a foreground of 16 and more.
        const Attribute attribute = kColourCases[random() % std::size(kColourCases)].attribute;
        console_.set_colour(foreground_of(attribute) + (blinks(attribute) ? 16 : 0),
                            background_of(attribute));
      } break;
      case 1:
        if (random() % 10 == 0) {
          console_.print_text(std::string(30, '\r'));  // every row scrolls in fresh
        } else {
          console_.end_print_line();
        }
        break;
      case 2:
        console_.print_text(std::string(random() % 90, static_cast<char>('a' + random() % 3)));
        break;
      default: {
        std::string text;
        for (int i = static_cast<int>(random() % 8); i > 0; --i) {
          text += pieces[random() % std::size(pieces)];
          if (random() % 40 == 0) {
            text += "\x0c";
          }
        }
        console_.print_text(text);
      }
    }
    pass_on();
    ASSERT_NO_FATAL_FAILURE(expect_terminal_shows_screen()) << "after step " << step;
  }
  EXPECT_EQ(vt_.unexpected, 0);
  EXPECT_GT(vt_.scrolls, 0);
}

}  // namespace
}  // namespace tessarel::console
