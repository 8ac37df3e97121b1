// tessarel-view over many files as a user runs it: each drawn, each failure one line, files found
// in any letter case, display files named apart from their RIP files, the warnings about the
// sample art, and the gallery page with its pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "png_reader.h"
#include "support/posix/run_binary.h"
#include "support/posix/tmux_pane.h"
#include "support/temp_dir.h"
#include "view_test_support.h"

namespace tessarel::view {
namespace {

using tessarel::testing::BinaryRun;
using tessarel::testing::TempDir;
using testing::run_view;

const std::string kFixtures = TESSAREL_FIXTURES;

void copy_fixture(const TempDir& dir, const std::string& from, const std::string& to) {
  std::filesystem::create_directories((dir.path() / to).parent_path());
  std::filesystem::copy_file(kFixtures + "/" + from, dir.path() / to);
}

bool is_picture(const TempDir& dir, const std::string& name) {
  const IndexedPicture picture = read_png_indices(dir.path() / name);
  return picture.error.empty() && picture.width == 640 && picture.height == 350;
}

const std::string kScene = "!|*\r\nHello, caller\r\n";

TEST(ManyFiles, EachIsDrawnAndEachFailureIsOneLine) {
  const TempDir dir;
  dir.write("A.RIP", kScene);
  dir.write("B.rip", kScene);
  std::filesystem::create_directory(dir.path() / "sub");
  const BinaryRun run = run_view({"A.RIP", "missing.rip", "sub", "b.RIP"}, dir);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_error,
            "tessarel-view: missing.rip: No such file or directory\n"
            "tessarel-view: sub: Is a directory\n");
  EXPECT_EQ(run.standard_output, "");
  EXPECT_TRUE(is_picture(dir, "A.PNG"));
  EXPECT_TRUE(is_picture(dir, "B.PNG"));

  const BinaryRun good = run_view({"A.RIP", "B.rip"}, dir);
  EXPECT_EQ(good.exit_status, 0);
  EXPECT_EQ(good.standard_error, "");
}

// On a real terminal the progress line is taken away before each message and at the end: what
// stays is the messages, each on a row of its own, and the shell's prompt.
TEST(ManyFiles, OnATerminalLeaveOnlyTheirMessages) {
  if (!tessarel::testing::TmuxPane::available()) GTEST_SKIP() << "tmux is not installed";
  const TempDir dir;
  dir.write("A.RIP", kScene);
  dir.write("B.RIP", kScene);
  tessarel::testing::TmuxPane pane(
      10, 60,
      std::string(TESSAREL_VIEW_BINARY) +
          " A.RIP missing.rip B.RIP; status=$?; printf 'PROMPT$ '; (exit $status)",
      dir.path());
  ASSERT_EQ(pane.exit_status(), 1);
  std::string screen = pane.text();
  while (!screen.empty() && screen.back() == '\n') screen.pop_back();
  EXPECT_EQ(screen, "tessarel-view: missing.rip: No such file or directory\nPROMPT$") << screen;
  EXPECT_TRUE(dir.exists("A.PNG") && dir.exists("B.PNG"));
}

TEST(ManyFiles, FindsTheFileAndItsFolderInAnyLetterCase) {
  const TempDir dir;
  copy_fixture(dir, "art/nail/n-silove.RIP", "ART/N-SILOVE.RIP");
  const BinaryRun run = run_view({"art/n-silove.rip"}, dir);
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  // Named as found. Its 34 display lines fill the window's 34 rows, and the last one's line end
  // scrolls the first out.
  EXPECT_EQ(run.standard_error,
            "tessarel-view: ART/N-SILOVE.RIP: warning: 1 row scrolls out of the top of the text "
            "window (34 rows), from display line 34 on; the picture shows the last screen\n");
  EXPECT_TRUE(is_picture(dir, "ART/N-SILOVE.PNG"));
}

TEST(ManyFiles, ADisplayFileKeepsItsWholeNameInItsPicture) {
  const TempDir dir;
  dir.write("ART.RIP", kScene);
  dir.write("art.ans", "\x1b[1;31mART\r\n");
  ASSERT_EQ(run_view({"ART.ANS"}, dir).exit_status, 0);
  EXPECT_TRUE(is_picture(dir, "ART.ANS.PNG"));
  EXPECT_FALSE(dir.exists("ART.PNG"));
  ASSERT_EQ(run_view({"art.rip"}, dir).exit_status, 0);
  EXPECT_TRUE(is_picture(dir, "ART.PNG"));
}

// What the header's window does to the sample art: the widths counted in columns of each display
// line (characters and cursor moves forward), the characters cut those that fall in column 83 or
// later, the rows from their number against 34.
TEST(ManyFiles, WarnsWhatTheTextWindowDoesToTheSampleArt) {
  const TempDir dir;
  struct Case {
    const char* file;
    std::string warnings;
  };
  const auto cut = [](std::string_view characters, std::string_view lines, int line, int width) {
    return "warning: " + testing::cut_warning(characters, lines, line, width) + "\n";
  };
  for (const Case& c : {
           Case{"art/burps/bs-alove.RIP",
                "warning: 26 rows scroll out of the top of the text window (34 rows), from "
                "display line 34 on; the picture shows the last screen\n"},
           Case{"art/burps/bs-ansilove.RIP", ""},
           Case{"art/cleaner/cl!-al02.RIP", cut("878 characters", "1 display line", 14, 960)},
           Case{"art/cleaner/cl!-al05.RIP", cut("306 characters", "3 display lines", 15, 239)},
       }) {
    const std::string name = std::filesystem::path(c.file).filename().string();
    copy_fixture(dir, c.file, name);
    const BinaryRun run = run_view({name}, dir);
    EXPECT_EQ(run.exit_status, 0);
    std::string expected;
    for (std::size_t at = 0; at < c.warnings.size();) {
      const std::size_t end = c.warnings.find('\n', at) + 1;
      expected += "tessarel-view: " + name + ": " + c.warnings.substr(at, end - at);
      at = end;
    }
    EXPECT_EQ(run.standard_error, expected);
  }
}

TEST(Gallery, PutsThePicturesAndThePageInTheFolder) {
  const TempDir dir;
  dir.write("A.RIP", kScene);
  std::filesystem::create_directory(dir.path() / "old");
  dir.write("old/a.rip", kScene);
  dir.write("<i>&\"'.rip", kScene);
  dir.write("A.ANS", kScene);
  const BinaryRun run = run_view(
      {"--html", "gallery", "A.RIP", "missing.rip", "old/a.rip", "<i>&\"'.rip", "A.ANS"}, dir);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_error, "tessarel-view: missing.rip: No such file or directory\n");
  // Two files of one picture name: the second is numbered.
  for (const char* picture :
       {"gallery/A.PNG", "gallery/A-2.PNG", "gallery/<I>&\"'.PNG", "gallery/A.ANS.PNG"}) {
    EXPECT_TRUE(is_picture(dir, picture)) << picture;
  }
  EXPECT_FALSE(dir.exists("A.PNG"));
  const std::string page = dir.read("gallery/index.html");
  const char* const kMarkupImage =
      "<img src=\"%3CI%3E%26%22%27.PNG\" width=\"640\" height=\"350\" "
      "alt=\"&lt;i&gt;&amp;&quot;&#39;.rip\">";
  for (const char* part : {"<img src=\"A.PNG\" width=\"640\" height=\"350\" alt=\"A.RIP\">",
                           "<img src=\"A-2.PNG\" width=\"640\" height=\"350\" alt=\"old/a.rip\">",
                           kMarkupImage, "<img src=\"A.ANS.PNG\"", "<h2>missing.rip</h2>",
                           "failed: No such file or directory", "<p class=\"size\">20 bytes</p>"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(page.find("<i>"), std::string::npos);

  // --aspect pictures are shown at 640x480.
  ASSERT_EQ(run_view({"--html", "tall", "--aspect", "A.RIP"}, dir).exit_status, 0);
  EXPECT_NE(dir.read("tall/index.html").find("width=\"640\" height=\"480\""), std::string::npos);
}

TEST(Gallery, AFolderThatCannotBeMadeEndsTheRun) {
  const TempDir dir;
  dir.write("A.RIP", kScene);
  dir.write("file", "");
  struct Case {
    const char* folder;
    const char* message;
  };
  for (const Case& c : {Case{"file", "tessarel-view: file: Not a directory\n"},
                        Case{"no/such", "tessarel-view: no/such: No such file or directory\n"}}) {
    const BinaryRun run = run_view({"--html", c.folder, "A.RIP"}, dir);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.standard_error, c.message);
  }
  EXPECT_FALSE(dir.exists("A.PNG"));
}

}  // namespace
}  // namespace tessarel::view
