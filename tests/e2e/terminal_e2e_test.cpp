// The real binary on a real terminal: tmux runs it in a pane of a fixed size, and the pane is
// read back as the user would see it.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "support/tmux_pane.h"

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

  // Shows junk first, so the test can see the screen cleared; standard output goes to a file.
  std::string command(const std::string& arguments) const {
    return "echo " + kJunk + "; sleep 0.2; " + TESSAREL_BINARY + " " + arguments + " >stdout.txt";
  }

  TempDir dir;
};

TEST_F(TerminalEndToEnd, UsageIsYellowOnTheTopRowsOfAClearedScreen) {
  TmuxPane pane(25, 80, command(""), dir.path());
  ASSERT_EQ(pane.exit_status(), 2);
  const std::string screen = pane.text();
  EXPECT_EQ(row(screen, 1), "YOU NEED TO SPECIFY A FILENAME TO CONVERT ON THE COMMAND LINE!");
  EXPECT_EQ(row(screen, 2), "FOR EXAMPLE...TESSAREL HELLO1.BBS");
  EXPECT_EQ(screen.find(kJunk), std::string::npos) << screen;
  // Yellow on black is bright yellow foreground.
  EXPECT_NE(row(pane.text_with_colours(), 1).find("93"), std::string::npos);
  const TmuxPane::Cursor cursor = pane.cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.row, 3);
  EXPECT_EQ(cursor.column, 1);
  EXPECT_EQ(dir.read("stdout.txt"), "");
}

TEST_F(TerminalEndToEnd, AReportStandsOnTheSecondRowInLightGrey) {
  TmuxPane pane(25, 80, command("HELLO1.BBS"), dir.path());
  ASSERT_EQ(pane.exit_status(), 53);
  const std::string screen = pane.text();
  EXPECT_EQ(row(screen, 1), "");
  EXPECT_EQ(row(screen, 2), "Error 53 at pgm-ctr: 257");
  EXPECT_EQ(screen.find(kJunk), std::string::npos);
  const std::string coloured = row(pane.text_with_colours(), 2);
  EXPECT_EQ(coloured.find("93"), std::string::npos) << "no colour but the default: " << coloured;
  const TmuxPane::Cursor cursor = pane.cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.row, 2);
  EXPECT_EQ(cursor.column, 25) << "just after the last digit; no line end";
  EXPECT_EQ(dir.read("stdout.txt"), "");
}

TEST_F(TerminalEndToEnd, ASuccessfulConversionLeavesTheScreenBlank) {
  dir.write("TESSAREL.CFG", "\r\nBoard\r\n");
  dir.write("HELLO1.BBS", "\x1b[31mred\r\n");
  TmuxPane pane(25, 80, command("HELLO1.BBS"), dir.path());
  ASSERT_EQ(pane.exit_status(), 0);
  EXPECT_EQ(pane.text().find_first_not_of('\n'), std::string::npos) << pane.text();
  EXPECT_TRUE(pane.cursor().visible);
  EXPECT_TRUE(dir.exists("HELLO1.RIP"));
}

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

}  // namespace
}  // namespace tessarel
