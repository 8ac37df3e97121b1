// The real binary on a real terminal: tmux runs it in a pane of a fixed size, and the pane is
// read back as the user would see it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include "support/binary_under_test.h"
#include "support/posix/tmux_pane.h"
#include "support/temp_dir.h"

namespace tessarel {
namespace {

using testing::TempDir;
using testing::TmuxPane;

const std::string kJunk = "JUNK LEFT BY AN EARLIER COMMAND";

std::string row(const std::string& text, int number) {
  std::size_t start = 0;
  for (int i = 1; i < number; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

class TerminalEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed";
  }

  // Shows junk first, so the test can see whether the screen was cleared; standard output goes
  // to a file, standard error to the pane unless `redirect` says otherwise. A prompt follows the
  // run, as the shell's would, and the run's exit status is the pane's.
  [[nodiscard]] std::string command(const std::string& arguments,
                                    const std::string& redirect = "") const {
    return "echo " + kJunk + "; sleep 0.2; " + TESSAREL_BINARY + " " + arguments + " >stdout.txt " +
           redirect + "; status=$?; printf '" + kPrompt + "'; (exit $status)";
  }

  static constexpr const char* kPrompt = "PROMPT$ ";
  TempDir dir;
};

TEST_F(TerminalEndToEnd, UsageIsYellowOnTheTopRowsOfAClearedScreen) {
  TmuxPane pane(25, 80, command(""), dir.path());
  ASSERT_EQ(pane.exit_status(), 2);
  const std::string screen = pane.text();
  EXPECT_EQ(row(screen, 1), "YOU NEED TO SPECIFY A FILENAME TO CONVERT ON THE COMMAND LINE!");
  EXPECT_EQ(row(screen, 2), "FOR EXAMPLE...TESSAREL HELLO1.BBS");
  EXPECT_EQ(row(screen, 3), "PROMPT$");
  EXPECT_EQ(screen.find(kJunk), std::string::npos) << screen;
  // Yellow on black is bright yellow foreground.
  EXPECT_NE(row(pane.text_with_colours(), 1).find("93"), std::string::npos);
  const TmuxPane::Cursor cursor = pane.cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.row, 3);
  EXPECT_EQ(cursor.column, 9);
  EXPECT_EQ(dir.read("stdout.txt"), "");
}

// The report stands on the second row of the cleared screen and its line in words on the third,
// both in the terminal's own colours, and the shell's prompt after them starts a row of its own.
// Where the screen ends, the terminal scrolls for each of them.
struct ReportRowsCase {
  std::string name;
  int rows;
  int report_row;  // the line in words on the row after it, the prompt on the row after that
};

void PrintTo(const ReportRowsCase& c, std::ostream* out) { *out << c.name; }

class ReportRows : public TerminalEndToEnd, public ::testing::WithParamInterface<ReportRowsCase> {};

TEST_P(ReportRows, AreTheReportItsLineInWordsAndThePrompt) {
  const ReportRowsCase& c = GetParam();
  TmuxPane pane(c.rows, 80, command("HELLO1.BBS"), dir.path());
  ASSERT_EQ(pane.exit_status(), 53);
  const std::string screen = pane.text();
  for (int above = 1; above < c.report_row; ++above) EXPECT_EQ(row(screen, above), "") << above;
  EXPECT_EQ(row(screen, c.report_row), "Error 53 at pgm-ctr: 257");
  EXPECT_EQ(row(screen, c.report_row + 1),
            "tessarel: TESSAREL.CFG: no such file (opening the configuration)");
  EXPECT_EQ(row(screen, c.report_row + 2), "PROMPT$");
  EXPECT_EQ(screen.find(kJunk), std::string::npos);
  const std::string coloured = pane.text_with_colours();
  EXPECT_EQ(coloured.find('\x1b'), std::string::npos)
      << "no colour but the terminal's own, in the clear, the report and its line: " << coloured;
  const TmuxPane::Cursor cursor = pane.cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.row, c.report_row + 2);
  EXPECT_EQ(cursor.column, 9);
  EXPECT_EQ(dir.read("stdout.txt"), "");
}

INSTANTIATE_TEST_SUITE_P(Table, ReportRows,
                         ::testing::Values(ReportRowsCase{"OnTheSecondRow", 25, 2},
                                           ReportRowsCase{"ScrolledAtTheBottom", 3, 1}),
                         [](const auto& test) { return test.param.name; });

// With standard error redirected, the console does not touch the terminal, even though there is
// one: the file gets plain lines, a report with its line in words, and the screen stays as it was.
struct RedirectedCase {
  std::string name;
  std::string arguments;
  int status;
  std::string standard_error;
};

void PrintTo(const RedirectedCase& c, std::ostream* out) { *out << c.name; }

class StandardErrorRedirected : public TerminalEndToEnd,
                                public ::testing::WithParamInterface<RedirectedCase> {};

TEST_P(StandardErrorRedirected, GetsPlainLinesAndTheScreenIsUntouched) {
  const RedirectedCase& c = GetParam();
  TmuxPane pane(25, 80, command(c.arguments, "2>err.txt"), dir.path());
  ASSERT_EQ(pane.exit_status(), c.status);
  EXPECT_EQ(dir.read("err.txt"), c.standard_error);
  const std::string screen = pane.text();
  EXPECT_EQ(row(screen, 1), kJunk) << "the screen is not cleared";
  EXPECT_EQ(row(screen, 2), "PROMPT$");
  EXPECT_EQ(screen.find("Error"), std::string::npos);
  EXPECT_TRUE(pane.cursor().visible);
  EXPECT_EQ(dir.read("stdout.txt"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, StandardErrorRedirected,
    ::testing::Values(
        RedirectedCase{"Report", "HELLO1.BBS", 53,
                       "Error 53 at pgm-ctr: 257\n"
                       "tessarel: TESSAREL.CFG: no such file (opening the configuration)\n"},
        RedirectedCase{"Usage", "", 2,
                       "YOU NEED TO SPECIFY A FILENAME TO CONVERT ON THE COMMAND LINE!\n"
                       "FOR EXAMPLE...TESSAREL HELLO1.BBS\n"}),
    [](const auto& test) { return test.param.name; });

TEST_F(TerminalEndToEnd, ASuccessfulConversionLeavesTheScreenBlank) {
  dir.write("TESSAREL.CFG", "\r\nBoard\r\n");
  dir.write("HELLO1.BBS", "\x1b[31mred\r\n");
  TmuxPane pane(25, 80, command("HELLO1.BBS"), dir.path());
  ASSERT_EQ(pane.exit_status(), 0);
  const std::string screen = pane.text();
  EXPECT_EQ(row(screen, 1), "PROMPT$") << "the prompt where the cleared screen's cursor was";
  EXPECT_EQ(screen.find_first_not_of('\n', screen.find('\n')), std::string::npos) << screen;
  EXPECT_EQ(pane.text_with_colours().find('\x1b'), std::string::npos)
      << "cleared in the default colours";
  EXPECT_TRUE(pane.cursor().visible);
  EXPECT_TRUE(dir.exists("HELLO1.RIP"));
}

// --help and --version answer on standard output and do nothing else: no clear, no file.
class AnOption : public TerminalEndToEnd, public ::testing::WithParamInterface<std::string> {};

TEST_P(AnOption, IsAnsweredOnStandardOutputWithoutTouchingTheScreen) {
  // Were the word taken as a command tail, a display file of that name would be converted.
  dir.write("TESSAREL.CFG", "\r\nBoard\r\n");
  dir.write(GetParam(), "converted\r\n");
  TmuxPane pane(25, 80, command(GetParam()), dir.path());
  ASSERT_EQ(pane.exit_status(), 0);
  const std::string screen = pane.text();
  EXPECT_EQ(row(screen, 1), kJunk) << "the screen is not cleared";
  EXPECT_EQ(row(screen, 2), "PROMPT$");
  EXPECT_TRUE(
      dir.read("stdout.txt")
          .starts_with(GetParam() == "--version" ? "tessarel 1.0\n" : "Usage: tessarel FILE\n"));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_NE(entry.path().extension(), ".RIP") << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Words, AnOption, ::testing::Values("--help", "-h", "--version"),
                         [](const auto& test) {
                           return test.param == "-h" ? std::string("h") : test.param.substr(2);
                         });

TEST_F(TerminalEndToEnd, TheBreakKeyDuringTheBeepsStopsTheUsageMessage) {
  TmuxPane pane(25, 80, command(""), dir.path());
  // The screen is cleared first; the two beeps then take almost a second before the first line.
  ASSERT_TRUE(pane.wait_for_text(kJunk));
  ASSERT_TRUE(pane.wait_for_text(kJunk, /*present=*/false));
  pane.send_keys("C-c");
  ASSERT_EQ(pane.exit_status(), 130);
  EXPECT_EQ(pane.text().find("YOU NEED"), std::string::npos) << pane.text();
  EXPECT_TRUE(pane.cursor().visible);
}

// A run ended by a signal while it waits for its display file gives the terminal back too: the
// cursor visible where the cleared screen had it, and the prompt there.
// (SIGHUP and SIGQUIT take the same way; the shell would announce them on the screen.)
TEST_F(TerminalEndToEnd, SigtermWhileWaitingGivesTheTerminalBack) {
  TESSAREL_SKIP_ON_WINDOWS(
      "SIGTERM is no event of Windows: wine ends without the program hearing of it");
  dir.write("TESSAREL.CFG", "\r\nBoard\r\n");
  ASSERT_EQ(::mkfifo((dir.path() / "FIFO.BBS").c_str(), 0600), 0);
  TmuxPane pane(25, 80, command("FIFO.BBS", "& echo $! >pid.txt; wait $!"), dir.path());
  ASSERT_TRUE(pane.wait_for_text(kJunk));
  ASSERT_TRUE(pane.wait_for_text(kJunk, /*present=*/false)) << "the screen was never cleared";
  pid_t pid = 0;
  for (int tries = 0; tries < 500 && pid == 0; ++tries) {
    std::ifstream(dir.path() / "pid.txt") >> pid;
    if (pid == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);

  ASSERT_EQ(pane.exit_status(), 128 + SIGTERM);
  EXPECT_EQ(row(pane.text(), 1), "PROMPT$");
  const TmuxPane::Cursor cursor = pane.cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.row, 1);
  EXPECT_EQ(cursor.column, 9);
}

}  // namespace
}  // namespace tessarel
