// The tessarel-view binary as a user runs it: its options, the picture it writes and where,
// its messages and exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "png_reader.h"
#include "support/expected_rip.h"
#include "support/posix/run_binary.h"
#include "support/temp_dir.h"
#include "test_font_file.h"
#include "view_test_support.h"

namespace tessarel::view {
namespace {

using tessarel::testing::BinaryRun;
using tessarel::testing::TempDir;
using testing::run_view;

// Serves both as the contents of the RIP files under test and as the input of the terminal drawn
// in this process, so the expected pixels come from the same bytes. The text at its end is bright
// yellow, which gives the picture pixels other than the background.
const std::string kScene =
    tessarel::testing::rip_header("The Lighthouse") + "\x1b[1;33mHello, caller\r\n";

// How many pixels of a 640x350 picture differ from the screen that `scene` draws in this process.
int pixels_unlike_the_drawn(const IndexedPicture& picture, const std::string& scene) {
  // The expected screen is drawn anew from `scene`, so no reference picture is kept. `scene` must
  // be the text the binary was given, and `picture` must be unscaled: the index below assumes rows
  // of 640 pixels, and a wider picture would be compared at the wrong places.
  const Terminal terminal = testing::drawn(scene);
  int differing = 0;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      // The comparison adds 1 for a pixel that differs and 0 for one that agrees. Pixel (10,2) is
      // looked up at 2 * 640 + 10 = 1290.
      differing +=
          picture.indices[(static_cast<std::size_t>(y) * 640) + x] != terminal.screen().at(x, y);
    }
  }
  return differing;
}

TEST(ViewBinary, HelpAndVersion) {
  const TempDir dir;
  const BinaryRun help = run_view({"--help"}, dir);
  EXPECT_EQ(help.exit_status, 0);
  // A reverse search from position 0 can match at the very start or not at all, so a result of 0
  // means that the output begins with this line.
  EXPECT_EQ(help.standard_output.rfind("Usage: tessarel-view [OPTION]... FILE...\n", 0), 0u);
  EXPECT_NE(help.standard_output.find("--scale N"), std::string::npos);
  EXPECT_NE(help.standard_output.find("--aspect"), std::string::npos);
  EXPECT_NE(help.standard_output.find("--html DIR"), std::string::npos);
  EXPECT_EQ(help.standard_error, "");
  const BinaryRun version = run_view({"--version"}, dir);
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.standard_output, "tessarel-view 1.0\n");
}

TEST(ViewBinary, WritesThePictureOfTheScreenBesideTheRipFileInCapitals) {
  const TempDir dir;
  dir.write("hello1.rip", kScene);
  const BinaryRun run = run_view({"hello1.rip"}, dir);
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error, "");
  // Stops the test here if the picture is absent, before the reader is given its path. The name
  // differs from the input's in letter case as well as in extension.
  ASSERT_TRUE(dir.exists("HELLO1.PNG"));
  const IndexedPicture picture = read_png_indices(dir.path() / "HELLO1.PNG");
  ASSERT_EQ(picture.error, "");
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 350);
  EXPECT_EQ(pixels_unlike_the_drawn(picture, kScene), 0);
}

// The maths library is loaded only by a picture that draws a curve (and then gives the pixels
// of the library the tests are linked with); the loader says what it loads in LD_DEBUG's log.
TEST(ViewBinary, LoadsTheMathsLibraryOnlyForAPictureWithCurves) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's runtime loads the maths library itself";
#endif
  if (TESSAREL_STATIC_BINARY) GTEST_SKIP() << "a static program has no loader to ask";
  const TempDir dir;
  const std::string curves = tessarel::testing::rip_header("The Lighthouse") +
                             "!|c0E|C8K5A2S|=00000003|I4L6B1E8I2S|S0B0C|o9U5F1E0Q\r\n";
  dir.write("PLAIN.RIP", kScene);
  dir.write("CURVES.RIP", curves);
  // Runs the binary on `file` with the loader's log turned on and returns how many times the
  // program itself loaded the maths library. The run also leaves the picture in `dir`, which the
  // end of the test reads.
  const auto loads_of_libm = [&](const std::string& file) {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      // Logs of an earlier run have to go first, or the loads of one file would be counted again
      // for the next.
      if (entry.path().filename().string().starts_with("ld.")) std::filesystem::remove(entry);
    }
    // The loader adds the process number to the name it is given, so the log is found by its
    // prefix "ld." and not by a fixed name.
    const BinaryRun run = run_view(
        {file}, dir, {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + (dir.path() / "ld").string()});
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      if (entry.path().filename().string().starts_with("ld.")) {
        log += dir.read(entry.path().filename().string());
      }
    }
    // Shows that the log was really written; with an empty log the count would be 0 and the check
    // of the plain picture would pass without proving anything.
    EXPECT_NE(log.find("file=libc.so"), std::string::npos) << "no loader log:\n" << log;
    // Each library the loader maps has a line "file=NAME [0];  needed by PROGRAM [0]", or
    // "dynamically loaded by" when the program asked for it.
    int loads = 0;
    for (std::size_t at = log.find("file=libm.so"); at != std::string::npos;
         at = log.find("file=libm.so", at + 1)) {
      // Cuts out the log line from the match to its line end. On a last line without a line end
      // the length becomes huge and `substr` takes what is left.
      const std::string line = log.substr(at, log.find('\n', at) - at);
      // "needed by" would mean that the library is linked to something loaded at the start, and so
      // is loaded whatever the picture holds.
      EXPECT_EQ(line.find("needed by"), std::string::npos) << line;
      if (line.find("dynamically loaded by") != std::string::npos) ++loads;
    }
    return loads;
  };
  EXPECT_EQ(loads_of_libm("PLAIN.RIP"), 0);
  EXPECT_EQ(loads_of_libm("CURVES.RIP"), 1);
  // Written by the second run above. Comparing its pixels shows that the functions loaded at run
  // time give the same curves as those linked into this test.
  const IndexedPicture picture = read_png_indices(dir.path() / "CURVES.PNG");
  ASSERT_EQ(picture.error, "");
  EXPECT_EQ(pixels_unlike_the_drawn(picture, curves), 0);
}

TEST(ViewBinary, RewritesAPictureThatExistsInAnyLetterCase) {
  const TempDir dir;
  std::filesystem::create_directory(dir.path() / "gen");
  dir.write("gen/news.rip", kScene);
  dir.write("gen/news.png", "old");
  const BinaryRun run = run_view({"gen/news.rip"}, dir);
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  // With no picture there the name would be in capitals; here the existing lower-case file is
  // reused, so no second picture may appear beside it.
  EXPECT_FALSE(dir.exists("gen/NEWS.PNG"));
  // A PNG file starts with the byte 0x89 and then the letters "PNG", hence the offset of 1. The
  // old contents would give "ld" here.
  EXPECT_EQ(dir.read("gen/news.png").substr(1, 3), "PNG");
}

TEST(ViewBinary, ScaleAndAspectEnlargeThePicture) {
  const TempDir dir;
  dir.write("A.RIP", kScene);
  struct Case {
    std::vector<std::string> options;
    int width;
    int height;
  };
  // The aspect option stretches the 350 rows to 480 and leaves the width alone. The scale
  // multiplies the result: 3 with aspect gives 3 * 640 = 1920 by 3 * 480 = 1440, not 3 * 350 =
  // 1050 rows.
  for (const Case& c : {Case{{"--scale", "2"}, 1280, 700}, Case{{"--aspect"}, 640, 480},
                        Case{{"--scale", "3", "--aspect"}, 1920, 1440}}) {
    std::vector<std::string> args = c.options;
    // All the cases write the same out.png, so the exit status is asserted before the picture is
    // read; after a failed run the file could still be the previous case's.
    args.insert(args.end(), {"-o", "out.png", "A.RIP"});
    const BinaryRun run = run_view(args, dir);
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    const IndexedPicture picture = read_png_indices(dir.path() / "out.png");
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
  }
  // Scaled 2: pixel (x,y) of the screen is the block (2x..2x+1, 2y..2y+1).
  ASSERT_EQ(run_view({"--scale", "2", "-o", "big.png", "A.RIP"}, dir).exit_status, 0);
  const IndexedPicture big = read_png_indices(dir.path() / "big.png");
  const Terminal terminal = testing::drawn(kScene);
  // Sample points spread over the screen. For (3,6) the block is columns 6-7 and rows 12-13, and
  // its first pixel is at 12 * 1280 + 6, the row length being that of the enlarged picture.
  for (const auto& [x, y] : {std::pair{3, 6}, {10, 100}, {300, 15}, {630, 340}}) {
    for (int dy = 0; dy < 2; ++dy) {
      for (int dx = 0; dx < 2; ++dx) {
        const int row_number = (2 * y) + dy;
        const int column_number = (2 * x) + dx;
        const auto row = static_cast<std::size_t>(row_number);
        const auto column = static_cast<std::size_t>(column_number);
        EXPECT_EQ(big.indices[(row * 1280) + column], terminal.screen().at(x, y));
      }
    }
  }
}

TEST(ViewBinary, ErrorsNameTheFileAndTheReason) {
  const TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  dir.write("A.RIP", kScene);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Failures met while handling a file: the message must match in full, with the path as it was
  // typed on the command line.
  for (const Case& c : {
           Case{{"NOPE.RIP"}, "tessarel-view: NOPE.RIP: No such file or directory\n"},
           Case{{"sub"}, "tessarel-view: sub: Is a directory\n"},
           Case{{"-o", "missing/x.png", "A.RIP"},
                "tessarel-view: missing/x.png: No such file or directory\n"},
           // The system's reason for a write that failed (the disk full), not a generic one.
           Case{{"-o", "/dev/full", "A.RIP"},
                "tessarel-view: /dev/full: No space left on device\n"},
           Case{{"-o", "A.RIP", "A.RIP"},
                "tessarel-view: A.RIP: the picture would overwrite the RIP file\n"},
       }) {
    const BinaryRun run = run_view(c.args, dir);
    EXPECT_EQ(run.exit_status, 1) << c.message;
    EXPECT_EQ(run.standard_error, c.message);
    EXPECT_EQ(run.standard_output, "");
  }
  // Mistakes in the command line itself: no file, an unknown option, a bad scale, one output name
  // for two files, options that exclude each other, and a missing value. Here just the program's
  // name and the pointer to the help are checked, not the wording between them.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"--bogus", "A.RIP"},
                                             {"--scale", "0", "A.RIP"},
                                             {"--scale", "x", "A.RIP"},
                                             {"-o", "x.png", "A.RIP", "B.RIP"},
                                             {"--html", "g", "-o", "x.png", "A.RIP"},
                                             {"A.RIP", "--html"},
                                             {"-o"}}) {
    const BinaryRun run = run_view(args, dir);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.standard_error.rfind("tessarel-view: ", 0), 0u) << run.standard_error;
    EXPECT_NE(run.standard_error.find("Try 'tessarel-view --help'"), std::string::npos);
  }
  // None of the refused runs may have touched the input, above all the one that named it as its
  // own output.
  EXPECT_EQ(dir.read("A.RIP"), kScene);
}

TEST(ViewBinary, ListsWhatItDoesNotDrawOnce) {
  const TempDir dir;
  // Two uses of the same icon and two texts in the same font, at different places, must give one
  // message for the icon and one for the font.
  dir.write("ICONS.RIP",
            "!|*|1I0A0A00000face.icn|1I1A1A00000face.icn|Y01000100|@0A0Ahello|@0A1Aagain\r\n");
  const BinaryRun run = run_view({"ICONS.RIP"}, dir);
  // Something left undrawn is a warning and not an error: the status stays 0 and the picture is
  // still written.
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_error,
            "tessarel-view: ICONS.RIP: not drawn: 1I icon FACE.ICN: no --icons folder named; the "
            "picture may differ there\n"
            "tessarel-view: ICONS.RIP: not drawn: text in stroked font 1 (TRIP.CHR: no --fonts "
            "folder named; the picture may differ there)\n");
  EXPECT_TRUE(dir.exists("ICONS.PNG"));
}

TEST(ViewBinary, DrawsStrokedTextFromTheFontsFolder) {
  const TempDir dir;
  dir.write("TEXT.RIP", "!|*|Y01000400|@0A0AAB\r\n");
  std::filesystem::create_directory(dir.path() / "fonts");
  // The file's name is in lower case while the messages call it TRIP.CHR, so the lookup has to
  // ignore letter case.
  dir.write("fonts/trip.chr", testing::test_font());
  // The folder already exists at this point, which shows that it is not used until the option
  // names it.
  const BinaryRun without = run_view({"TEXT.RIP"}, dir);
  EXPECT_EQ(without.exit_status, 0);
  EXPECT_EQ(without.standard_error,
            "tessarel-view: TEXT.RIP: not drawn: text in stroked font 1 (TRIP.CHR: no --fonts "
            "folder named; the picture may differ there)\n");
  const BinaryRun with = run_view({"--fonts", "fonts", "TEXT.RIP"}, dir);
  EXPECT_EQ(with.exit_status, 0);
  EXPECT_EQ(with.standard_error, "");
  // Both runs write TEXT.PNG; this is the second one's, drawn with the font.
  const IndexedPicture picture = read_png_indices(dir.path() / "TEXT.PNG");
  ASSERT_TRUE(picture.error.empty()) << picture.error;
  // 'A' at 10,10: its left side from the capitals' top (y 10) down to the baseline (y 20).
  const auto at = [&](int x, int y) {
    return picture.indices[(static_cast<std::size_t>(y) * Screen::kWidth) + x];
  };
  EXPECT_EQ(at(10, 10), 15);
  EXPECT_EQ(at(10, 20), 15);
  EXPECT_EQ(at(16, 10), 15);
  EXPECT_EQ(at(11, 15), 0);
  const BinaryRun missing = run_view({"--fonts"}, dir);
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_NE(missing.standard_error.find("option '--fonts' needs a value"), std::string::npos);
}

TEST(ViewBinary, DrawsIconsFromTheIconsFolder) {
  const TempDir dir;
  // The command names the icon as "face", without an extension and in lower case, and must still
  // find FACE.ICN. The position 0A0A is in base 36, so the icon goes to (10,10).
  dir.write("ICON.RIP", "!|*|1I0A0A00000face\r\n");
  std::filesystem::create_directory(dir.path() / "icons");
  // 1 x 1 pixel of colour 12 (bits 8 and 4): the planes 80 80 00 00.
  dir.write("icons/FACE.ICN", std::string("\0\0\0\0\x80\x80\0\0", 8));
  const BinaryRun run = run_view({"--icons", "icons", "ICON.RIP"}, dir);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_error, "");
  const IndexedPicture picture = read_png_indices(dir.path() / "ICON.PNG");
  ASSERT_TRUE(picture.error.empty()) << picture.error;
  EXPECT_EQ(picture.indices[(10 * static_cast<std::size_t>(Screen::kWidth)) + 10], 12);
  // The neighbour on the right keeps the background, so the icon is one pixel wide although its
  // planes are stored in whole bytes.
  EXPECT_EQ(picture.indices[(10 * static_cast<std::size_t>(Screen::kWidth)) + 11], 0);
}

}  // namespace
}  // namespace tessarel::view
