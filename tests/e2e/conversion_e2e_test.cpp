// The real binary, run on real files in temporary directories.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "conversion/rip_header.h"
#include "program/options.h"
#include "support/binary_under_test.h"
#include "support/conversion_failures.h"
#include "support/expected_rip.h"
#include "support/posix/run_binary.h"
#include "support/temp_dir.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;
using testing::as_ordinary_user;
using testing::BinaryOptions;
using testing::ConversionFailure;
using testing::read_file;
using testing::run_tessarel;
using testing::TempDir;

const fs::path kArt = fs::path(TESSAREL_FIXTURES) / "art";

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return text;
}

TEST(ConversionEndToEnd, RealArtFilesBecomeTheExpectedRipFiles) {
  int converted = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kArt)) {
    if (entry.path().extension() != ".ans") continue;
    const TempDir dir;
    const std::string name = entry.path().filename().string();
    fs::copy_file(entry.path(), dir.path() / name);
    fs::copy_file(kArt / "TESSAREL.CFG", dir.path() / "TESSAREL.CFG");

    const auto run = run_tessarel({name}, {.directory = dir.path()});

    EXPECT_EQ(run.exit_status, 0) << name;
    EXPECT_EQ(run.standard_output, "") << name;
    EXPECT_EQ(run.standard_error, "") << name;
    const std::string rip = upper(entry.path().stem().string()) + ".RIP";
    ASSERT_TRUE(dir.exists(rip)) << rip;
    EXPECT_EQ(dir.read(rip), read_file(fs::path(entry.path()).replace_extension(".RIP"))) << name;
    EXPECT_EQ(dir.read(name), read_file(entry.path())) << "the display file is untouched";
    ++converted;
  }
  EXPECT_GE(converted, 5) << "the art fixtures are missing";
}

// A file whose first line end is a LF came from a Unix editor: every LF ends a line. One whose
// first line end is a CR is DOS art, where a lone LF moves the cursor down inside a line.
struct LineEndCase {
  std::string name;
  std::string display;
  std::string copy;  // what follows the header in the RIP file
};

void PrintTo(const LineEndCase& c, std::ostream* out) { *out << c.name; }

std::string repeated(const std::string& line, std::size_t times) {
  std::string bytes;
  for (std::size_t i = 0; i < times; ++i) bytes += line;
  return bytes;
}

class FirstLineEnd : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(FirstLineEnd, DecidesWhetherALfEndsALine) {
  const LineEndCase& c = GetParam();
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("ART.ANS", c.display);

  const auto run = run_tessarel({"ART.ANS"}, {.directory = dir.path()});

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_error, "");
  EXPECT_EQ(dir.read("ART.RIP"), testing::rip_header("T") + c.copy);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirstLineEnd,
    ::testing::Values(
        LineEndCase{"LfLinesPastTheLongestLine", repeated(std::string(79, 'L') + "\n", 600),
                    repeated(std::string(79, 'L') + "\r\n", 600)},
        LineEndCase{"LfFirstThenCrLf", "one\ntwo\r\nthree", "one\r\ntwo\r\nthree\r\n"},
        LineEndCase{"CrLfFirstKeepsLoneLfs", "\x1b[0m\r\n\x1b[5C*\n\x1b[5C*\r\n",
                    "\x1b[0m\r\n\x1b[5C*\n\x1b[5C*\r\n"}),
    [](const auto& test) { return test.param.name; });

// TESSAREL.CFG as a sysop writes it, in any editor, and header line 3 of the RIP file it gives:
// its lines end at CR, CR LF or LF, and the title's backslash, "|" and "!" are escaped.
struct TitleCase {
  std::string name;
  std::string config;
  std::string line3;
};

void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

class TitleLine : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleLine, IsTheTitleAsARipText) {
  const TitleCase& c = GetParam();
  const TempDir dir;
  dir.write("TESSAREL.CFG", c.config);
  dir.write("ART.ANS", "art\r\n");

  const auto run = run_tessarel({"ART.ANS"}, {.directory = dir.path()});

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_error, "");
  const std::string rip = dir.read("ART.RIP");
  const std::size_t start = rip.find("\r\n", rip.find("\r\n") + 2) + 2;
  EXPECT_EQ(rip.substr(start, rip.find("\r\n", start) - start), c.line3);
  EXPECT_TRUE(
      rip.ends_with("=00000001\r\n" + std::string(conversion::kHeaderLine5) + "\r\nart\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TitleLine,
    ::testing::Values(
        TitleCase{"CrLf", "\r\nThe Lighthouse\r\n", "!|1U060900000000<>The Lighthouse<>"},
        TitleCase{"Lf", "\nMy Board\n", "!|1U060900000000<>My Board<>"},
        TitleCase{"CrLfThenLf", "\r\nThe Lighthouse\n", "!|1U060900000000<>The Lighthouse<>"},
        TitleCase{"BarBackslashBang", "\r\nBits|Bytes \\ Board!\r\n",
                  "!|1U060900000000<>Bits\\|Bytes \\\\ Board\\!<>"}),
    [](const auto& test) { return test.param.name; });

class ConversionFailures : public ::testing::TestWithParam<ConversionFailure> {};

TEST_P(ConversionFailures, ReportTheErrorAndItsLocation) {
  const ConversionFailure& c = GetParam();
  const TempDir dir;
  if (c.config != "none") dir.write("TESSAREL.CFG", c.config);
  dir.write("HELLO1.BBS", testing::kFailureDisplayFile);
  dir.write("SELF.RIP", testing::kFailureOldRip);

  const auto run = run_tessarel(c.arguments, {.directory = dir.path()});

  // Windows opens "self.rip" as it is named, and refuses a directory as access denied.
  const std::string& explanation = testing::kWindowsBinary && !c.windows_explanation.empty()
                                       ? c.windows_explanation
                                       : c.explanation;
  EXPECT_EQ(run.standard_error, c.report + "\n" + explanation + "\n");
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.exit_status, c.status());
  for (const std::string& file : c.absent) EXPECT_FALSE(dir.exists(file)) << file;
  if (c.config != "none") {
    EXPECT_EQ(dir.read("TESSAREL.CFG"), c.config);
  }
  EXPECT_EQ(dir.read("HELLO1.BBS"), testing::kFailureDisplayFile);
  EXPECT_EQ(dir.read("SELF.RIP"), testing::kFailureOldRip);
}

INSTANTIATE_TEST_SUITE_P(Table, ConversionFailures,
                         ::testing::ValuesIn(testing::conversion_failures()),
                         [](const auto& test) { return test.param.name; });

TEST(ConversionEndToEnd, LetterCaseFollowsWhatExists) {
  const TempDir dir;
  dir.write("TESSAREL.CFG", (dir.path() / "Text").string() + "/\r\nT\r\n");
  dir.write("Text/hello1.bbs", "lower\r\n");
  dir.write("Text/old.rip", "stale");
  dir.write("Text/OLD.BBS", "capitals\r\n");

  EXPECT_EQ(run_tessarel({"hello1.bbs"}, {.directory = dir.path()}).exit_status, 0);
  EXPECT_TRUE(dir.read("Text/HELLO1.RIP").ends_with("lower\r\n"));
  EXPECT_EQ(run_tessarel({"old.bbs"}, {.directory = dir.path()}).exit_status, 0);
  EXPECT_TRUE(dir.read("Text/old.rip").ends_with("capitals\r\n")) << "replaced under its name";
  EXPECT_FALSE(dir.exists("Text/OLD.RIP"));
}

// The RIP file lands beside the display file: its name ends at the first "." of the command
// tail's last path component, so a "." in a directory name never sends it elsewhere.
struct PlacementCase {
  std::string name;
  std::string run_in;     // the directory that holds TESSAREL.CFG, inside the temporary one
  std::string tail;       // the command line
  std::string display;    // where the display file is, inside the temporary directory
  std::string rip;        // where its RIP file must be
  std::string bystander;  // a file that a dot in a directory name would have hit
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class RipFilePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(RipFilePlacement, IsBesideTheDisplayFileAndLeavesOtherFilesAlone) {
  const PlacementCase& c = GetParam();
  const TempDir dir;
  dir.write(c.run_in + "/TESSAREL.CFG", "\r\nT\r\n");
  dir.write(c.display, "Hello\r\n");
  dir.write(c.bystander, "keep me\r\n");

  const auto run = run_tessarel({c.tail}, {.directory = dir.path() / c.run_in});

  EXPECT_EQ(run.standard_error, "");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(dir.read(c.bystander), "keep me\r\n");
  ASSERT_TRUE(dir.exists(c.rip)) << c.rip;
  EXPECT_TRUE(dir.read(c.rip).ends_with("|#|#|#\r\nHello\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RipFilePlacement,
    ::testing::Values(PlacementCase{"DotSlash", ".", "./MAIN.BBS", "MAIN.BBS", "MAIN.RIP", ".RIP"},
                      PlacementCase{"DottedDirectory", ".", "art.d/MAIN.BBS", "art.d/MAIN.BBS",
                                    "art.d/MAIN.RIP", "ART.RIP"},
                      PlacementCase{"ParentDirectory", "sub", "../X.BBS", "X.BBS", "X.RIP",
                                    "sub/.RIP"}),
    [](const auto& test) { return test.param.name; });

// A directory that can be searched but not listed hides which letter case its files have. The
// run must then stop at the open with "access denied" rather than guess: not create a second
// HELLO1.RIP beside hello1.rip, not call a HELLO1.BBS that is there missing.
struct UnlistableCase {
  std::string name;
  std::string tail;
  std::string report;
  std::string explanation;
};

void PrintTo(const UnlistableCase& c, std::ostream* out) { *out << c.name; }

class UnlistableDirectory : public ::testing::TestWithParam<UnlistableCase> {};

TEST_P(UnlistableDirectory, EndsTheRunWithAccessDeniedAtTheOpen) {
  const UnlistableCase& c = GetParam();
  const TempDir dir;
  dir.write("TESSAREL.CFG", "locked/\r\nT\r\n");
  dir.write("locked/HELLO1.BBS", "Hello\r\n");
  dir.write("locked/hello1.rip", "an older conversion\r\n");
  const fs::path locked = dir.path() / "locked";
  const BinaryOptions options = as_ordinary_user(dir);
  if (geteuid() == 0) {
    // Root lists any directory: the ordinary user owns the directory.
    fs::permissions(dir.path(), fs::perms::all);
    ASSERT_EQ(::chown(locked.c_str(), 65534, 65534), 0);
  }
  fs::permissions(locked, fs::perms::owner_write | fs::perms::owner_exec);  // mode 0300

  const auto run = run_tessarel({c.tail}, options);

  fs::permissions(locked, fs::perms::owner_all);  // so that it can be checked and removed
  EXPECT_EQ(run.standard_error, c.report + "\n" + c.explanation + "\n");
  EXPECT_EQ(run.exit_status, std::stoi(c.report.substr(6)));
  EXPECT_FALSE(dir.exists("locked/HELLO1.RIP")) << "a second RIP file beside hello1.rip";
  EXPECT_EQ(dir.read("locked/hello1.rip"), "an older conversion\r\n");
  EXPECT_EQ(dir.read("locked/HELLO1.BBS"), "Hello\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnlistableDirectory,
    ::testing::Values(
        UnlistableCase{"RipFile", "HELLO1.BBS", "Error 75 at pgm-ctr: 414",
                       "tessarel: locked/HELLO1.RIP: access denied (creating the RIP file)"},
        UnlistableCase{"DisplayFile", "hello1.bbs", "Error 75 at pgm-ctr: 330",
                       "tessarel: locked/hello1.bbs: access denied (opening the display file)"}),
    [](const auto& test) { return test.param.name; });

TEST(ConversionEndToEnd, AReadOnlyRipFileIsRefusedAndUntouched) {
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("HELLO1.BBS", "Hello\r\n");
  dir.write("HELLO1.RIP", "read only");
  fs::permissions(dir.path() / "HELLO1.RIP",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Root ignores permission bits: the run is an ordinary user's, as a sysop's would be.
  const BinaryOptions options = as_ordinary_user(dir);
  if (geteuid() == 0) fs::permissions(dir.path(), fs::perms::all);
  const auto run = run_tessarel({"HELLO1.BBS"}, options);
  EXPECT_EQ(run.standard_error,
            "Error 75 at pgm-ctr: 414\n"
            "tessarel: HELLO1.RIP: access denied (replacing the RIP file)\n");
  EXPECT_EQ(run.exit_status, 75);
  EXPECT_EQ(dir.read("HELLO1.RIP"), "read only");
}

// TESSAREL_COLUMNS fits the lines to a terminal's width; a value that is none is refused with one
// line on standard error before a file is touched or the screen cleared.
TEST(ConversionEndToEnd, TessarelColumnsFitsTheLinesOrIsRefused) {
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nBoard\r\n");
  dir.write("ART.ANS", std::string(100, 'x') + "\r\n");
  const auto refused =
      run_tessarel({"ART.ANS"}, {.directory = dir.path(), .environment = {"TESSAREL_COLUMNS=80x"}});
  EXPECT_EQ(refused.exit_status, 2);
  EXPECT_EQ(refused.standard_output, "");
  EXPECT_EQ(refused.standard_error,
            "tessarel: TESSAREL_COLUMNS=80x: not a column count from 1 to 82\n");
  EXPECT_FALSE(dir.exists("ART.RIP"));

  const auto fitted =
      run_tessarel({"ART.ANS"}, {.directory = dir.path(), .environment = {"TESSAREL_COLUMNS=80"}});
  EXPECT_EQ(fitted.exit_status, 0) << fitted.standard_error;
  EXPECT_EQ(fitted.standard_error, "");
  EXPECT_EQ(dir.read("ART.RIP"), testing::rip_header("Board") + std::string(80, 'x') + "\r\n" +
                                     std::string(20, 'x') + "\r\n");
}

TEST(ConversionEndToEnd, NothingIsWrittenOnStandardOutputForUsage) {
  const TempDir dir;
  const auto run = run_tessarel({}, {.directory = dir.path()});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error,
            "YOU NEED TO SPECIFY A FILENAME TO CONVERT ON THE COMMAND LINE!\n"
            "FOR EXAMPLE...TESSAREL HELLO1.BBS\n");
  EXPECT_TRUE(fs::is_empty(dir.path())) << "no file is created";
}

// Only an argument list of exactly one of these words is an option; it is answered on standard
// output, with nothing on the screen and no file read or written.
struct OptionCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string answer;  // empty: the arguments are a command tail
  std::string made;    // for a command tail: the RIP file it makes
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class Options : public ::testing::TestWithParam<OptionCase> {};

TEST_P(Options, AreAnsweredOnlyWhenAlone) {
  const OptionCase& c = GetParam();
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("--help", "Hello\r\n");

  const auto run = run_tessarel(c.arguments, {.directory = dir.path()});

  if (!c.answer.empty()) {
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.standard_output, c.answer);
    EXPECT_EQ(run.standard_error, "");
    EXPECT_FALSE(dir.exists("--HELP.RIP"));
  } else if (!c.made.empty()) {
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_EQ(run.standard_output, "");
    EXPECT_TRUE(dir.read(c.made).ends_with("|#|#|#\r\nHello\r\n"));
  } else {
    EXPECT_EQ(run.exit_status, 53);
    EXPECT_TRUE(run.standard_error.starts_with("Error 53 at pgm-ctr: 330\n")) << run.standard_error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Options,
    ::testing::Values(OptionCase{"Help", {"--help"}, std::string(program::kHelp), ""},
                      OptionCase{"ShortHelp", {"-h"}, std::string(program::kHelp), ""},
                      OptionCase{"Version", {"--version"}, "tessarel 1.0\n", ""},
                      OptionCase{"DisplayFileNamedAsAnOption", {"./--help"}, "", "--HELP.RIP"},
                      OptionCase{"BlankBeforeTheWord", {" --help"}, "", "--HELP.RIP"},
                      OptionCase{"WordWithAnotherArgument", {"--help", "x"}, "", ""},
                      OptionCase{"WordInAnotherLetterCase", {"--HELP"}, "", "--HELP.RIP"}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace tessarel
