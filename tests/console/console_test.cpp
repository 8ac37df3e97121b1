#include "console/console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "errors/run_time_error.h"
#include "support/error_of.h"
#include "support/fake_platform.h"
#include "support/screen_rows.h"

namespace tessarel::console {
namespace {

using std::chrono::duration;
using std::chrono::duration_cast;
using testing::error_of;
using testing::FakeClock;
using testing::FakeMemory;
using testing::FakeSpeaker;
using testing::FakeTerminal;
using testing::row_shown;

constexpr const char* kUsageLine1 =
    "YOU NEED TO SPECIFY A FILENAME TO CONVERT ON THE COMMAND LINE!";
constexpr const char* kUsageLine2 = "FOR EXAMPLE...TESSAREL HELLO1.BBS";
constexpr double kBeepSeconds = 144 * 2048.0 / 1193182.0;

double seconds(platform::Clock::Duration at) { return duration<double>(at).count(); }

class ConsoleTest : public ::testing::Test {
 protected:
  FakeClock clock_;
  FakeSpeaker speaker_{clock_};
  FakeMemory memory_;
};

TEST_F(ConsoleTest, ScreenTakesTheTerminalSizeOr80By25) {
  const struct {
    std::optional<platform::TerminalSize> reported;
    int rows;
    int columns;
  } cases[] = {
      {std::nullopt, 25, 80},
      {platform::TerminalSize{50, 132}, 50, 132},
      {platform::TerminalSize{25, 40}, 25, 40},
      {platform::TerminalSize{0, 0}, 25, 80},
  };
  for (const auto& test : cases) {
    FakeTerminal terminal(true, true, test.reported);
    Console console(terminal, clock_, speaker_, memory_);
    EXPECT_EQ(console.screen().rows(), test.rows);
    EXPECT_EQ(console.screen().columns(), test.columns);
  }
}

TEST_F(ConsoleTest, WithoutATerminalRowsComeOutAsPlainLinesWhenTheCursorLeavesThem) {
  FakeTerminal terminal(false);
  Console console(terminal, clock_, speaker_, memory_);
  console.clear_screen();
  console.set_colour(14, 0);
  console.print_text(kUsageLine1);
  EXPECT_EQ(terminal.output(), "");  // the cursor is still on the row
  console.end_print_line();
  EXPECT_EQ(terminal.output(), std::string(kUsageLine1) + "\n");
  console.print_text(kUsageLine2);
  console.end_print_line();
  console.finish();
  EXPECT_EQ(terminal.output(), std::string(kUsageLine1) + "\n" + kUsageLine2 + "\n");
}

TEST_F(ConsoleTest, WithoutATerminalTheReportComesOutAtTheEnd) {
  FakeTerminal terminal(false);
  Console console(terminal, clock_, speaker_, memory_);
  console.clear_screen();
  console.begin_report();
  console.write_report_text("Error 53");
  console.write_report_text(" at pgm-ctr: 257");
  EXPECT_EQ(terminal.output(), "");
  console.finish();
  EXPECT_EQ(terminal.output(), "Error 53 at pgm-ctr: 257\n");
}

TEST_F(ConsoleTest, WithoutATerminalTheCharacterSetIsAskedOnlyForAGlyphOutsidePrintableAscii) {
  // The locale behind the question costs a dozen system calls: a plain ASCII report never asks.
  FakeTerminal terminal(false, true);
  Console console(terminal, clock_, speaker_, memory_);
  console.clear_screen();
  console.begin_report();
  console.write_report_text("Error 53 at pgm-ctr: 330");
  console.finish();
  EXPECT_EQ(terminal.output(), "Error 53 at pgm-ctr: 330\n");
  EXPECT_EQ(terminal.utf8_questions(), 0);

  FakeTerminal other(false, true);
  Console shown(other, clock_, speaker_, memory_);
  shown.print_text("A\x01~\xDB");
  shown.end_print_line();
  shown.finish();
  EXPECT_EQ(other.output(), "A\u263A~\u2588\n");  // CP437 1 and 219 in UTF-8
  EXPECT_GE(other.utf8_questions(), 1);
}

TEST_F(ConsoleTest, WithoutATerminalRowsScrolledAwayInOneCallStillComeOut) {
  FakeTerminal terminal(false, false);
  Console console(terminal, clock_, speaker_, memory_);
  std::string text;
  std::string expected;
  for (int line = 1; line <= 30; ++line) {
    const std::string number = std::to_string(line);
    text += "L" + number + "\x01\r";
    expected += "L" + number + "?\n";
  }
  console.print_text(text);
  console.finish();
  EXPECT_EQ(terminal.output(), expected);
  EXPECT_EQ(terminal.output().find('\x1b'), std::string::npos);
}

TEST_F(ConsoleTest, ReportIsInLightGreyOnBlackOnTheRowAfterTheCursor) {
  FakeTerminal terminal;
  Console console(terminal, clock_, speaker_, memory_);
  console.clear_screen();
  console.set_colour(30, 4, 2);
  console.begin_report();
  console.write_report_text("Error 53");
  console.write_report_text(" at pgm-ctr: 257");
  EXPECT_EQ(row_shown(console.screen(), 1), "");
  EXPECT_EQ(row_shown(console.screen(), 2), "Error 53 at pgm-ctr: 257");
  EXPECT_EQ(console.screen().cell(2, 1).attribute, kDefaultAttribute);
  EXPECT_EQ(console.screen().cursor_row(), 2);
  EXPECT_EQ(console.screen().cursor_column(), 25);
  EXPECT_EQ(console.screen().border(), 2);  // the border is left as the run set it
}

TEST_F(ConsoleTest, ReportTextsAreNotMovedToANewRow) {
  FakeTerminal terminal;
  Console console(terminal, clock_, speaker_, memory_);
  console.clear_screen();
  console.print_text(std::string(70, '-'));
  console.begin_report();  // row 2
  console.print_text(std::string(75, ' '));
  console.write_report_text("Error 62");
  EXPECT_EQ(row_shown(console.screen(), 2), std::string(75, ' ') + "Error");
  EXPECT_EQ(row_shown(console.screen(), 3), " 62");
}

TEST_F(ConsoleTest, ReportOnTheBottomRowScrollsFirst) {
  FakeTerminal terminal;
  Console console(terminal, clock_, speaker_, memory_);
  console.clear_screen();
  console.print_text(std::string(24, '\x1f') + "LAST");
  console.begin_report();
  console.write_report_text("Error 7");
  EXPECT_EQ(row_shown(console.screen(), 24), "LAST");
  EXPECT_EQ(row_shown(console.screen(), 25), "Error 7");
}

TEST_F(ConsoleTest, BreakCheckComesFirstInPrintTextOnly) {
  FakeTerminal terminal;
  Console console(terminal, clock_, speaker_, memory_);
  int checks = 0;
  bool stop = false;
  console.set_break_check([&] {
    ++checks;
    if (stop) {
      throw std::runtime_error("break");
    }
  });
  console.clear_screen();
  console.print_text("ONE");
  console.end_print_line();
  console.begin_report();
  console.write_report_text("TWO");
  EXPECT_EQ(checks, 1);

  stop = true;
  terminal.take_output();
  EXPECT_THROW(console.print_text("THREE"), std::runtime_error);
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(row_shown(console.screen(), 3), "TWO");
  EXPECT_EQ(terminal.output(), "");
}

TEST_F(ConsoleTest, TwoBeepsThenTheLinesAreShownAbout093SecondsAfterTheFirstTone) {
  FakeTerminal terminal;
  Console console(terminal, clock_, speaker_, memory_);
  console.clear_screen();
  console.beep();
  console.beep();
  const auto tones = speaker_.tones();
  ASSERT_EQ(tones.size(), 2U);
  console.print_text(kUsageLine1);
  EXPECT_NEAR(seconds(clock_.now() - tones[0].at), 0.93, 0.005);
  EXPECT_NE(terminal.output().find(kUsageLine1), std::string::npos);
}

TEST_F(ConsoleTest, FinishWaitsForTonesQueuedByPrintedBells) {
  FakeTerminal terminal;
  Console console(terminal, clock_, speaker_, memory_);
  console.clear_screen();
  console.print_text("A\a\aB");
  EXPECT_EQ(row_shown(console.screen(), 1), "AB");
  ASSERT_EQ(speaker_.tones().size(), 1U);  // the second waits behind the first
  const auto first = speaker_.tones()[0].at;
  EXPECT_LT(seconds(clock_.now() - first), 0.001);  // no beep pause

  console.finish();
  ASSERT_EQ(speaker_.tones().size(), 2U);
  EXPECT_NEAR(seconds(clock_.now() - first), 2 * kBeepSeconds, 1e-6);
  ASSERT_FALSE(speaker_.events().empty());
  EXPECT_FALSE(speaker_.events().back().on);
  const std::string output = terminal.output();
  EXPECT_EQ(output.substr(output.size() - 6), "\x1b[?25h");
}

TEST_F(ConsoleTest, NoMemoryForTheToneQueueRaisesError7) {
  memory_.refuse = true;
  FakeTerminal terminal;
  Console console(terminal, clock_, speaker_, memory_);
  console.clear_screen();
  EXPECT_EQ(error_of([&] { console.beep(); }), errors::kOutOfMemory);
  terminal.take_output();
  // A printed bell fails the same way; the text before it is on the terminal.
  EXPECT_THROW(console.print_text("BEFORE\aAFTER"), RunTimeError);
  EXPECT_EQ(row_shown(console.screen(), 1), "BEFORE");
  EXPECT_NE(terminal.output().find("BEFORE"), std::string::npos);
  EXPECT_TRUE(speaker_.tones().empty());
}

TEST_F(ConsoleTest, BadColourRaisesError5AfterTheValuesBeforeIt) {
  FakeTerminal terminal;
  Console console(terminal, clock_, speaker_, memory_);
  EXPECT_EQ(error_of([&] { console.set_colour(14, 16); }), errors::kIllegalFunctionCall);
  EXPECT_EQ(console.screen().attribute(), 14);
}

TEST_F(ConsoleTest, WithoutFinishTheCursorIsShownAndTheSpeakerSilencedAnyway) {
  FakeTerminal terminal;
  {
    Console console(terminal, clock_, speaker_, memory_);
    console.print_text("\a");
  }
  ASSERT_FALSE(speaker_.events().empty());
  EXPECT_FALSE(speaker_.events().back().on);
  const std::string output = terminal.output();
  EXPECT_EQ(output.substr(output.size() - 6), "\x1b[?25h");
}

}  // namespace
}  // namespace tessarel::console
