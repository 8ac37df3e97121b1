// The console on a real terminal: a small program draws through it in a tmux pane, which is its
// standard error, with its standard output sent elsewhere, and the pane is read back.
#include <gtest/gtest.h>

#include <string>

#include "support/posix/tmux_pane.h"
#include "support/temp_dir.h"

namespace tessarel::console {
namespace {

using testing::TempDir;
using testing::TmuxPane;

TEST(ConsoleOnRealTerminal, PaneShowsTheScreenAndStandardOutputGetsNothing) {
  if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed";
  const TempDir dir;
  TmuxPane pane(25, 80, std::string(TESSAREL_DRAW_IN_PANE) + " >stdout.txt", dir.path());
  ASSERT_EQ(pane.exit_status(), 0);

  const std::string plain = pane.text();
  EXPECT_EQ(plain.substr(0, plain.find("\n\n")),
            "YOU NEED TO SPECIFY A FILENAME TO CONVERT ON THE COMMAND LINE!\n"
            "\u25D8\u2591\u2588\n"
            "Error 53 at pgm-ctr: 257");
  const std::string coloured = pane.text_with_colours();
  EXPECT_NE(coloured.find("\x1b[93m"), std::string::npos) << coloured;  // yellow
  const TmuxPane::Cursor cursor = pane.cursor();
  EXPECT_TRUE(cursor.visible);
  // The report ends in row 3; the cursor goes on to the start of row 4, where a prompt follows.
  EXPECT_EQ(cursor.row, 4);
  EXPECT_EQ(cursor.column, 1);
  EXPECT_EQ(dir.read("stdout.txt"), "") << "the console never writes on standard output";
}

}  // namespace
}  // namespace tessarel::console
