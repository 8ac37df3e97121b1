#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "conversion/driver.h"
#include "support/conversion_failures.h"
#include "support/copy_model.h"
#include "support/expected_rip.h"
#include "support/observed_run.h"
#include "support/program_under_test.h"

namespace tessarel::conversion {
namespace {

using testing::expected_rip;
using testing::rip_header;

const std::string kTitle = "The Board";

std::string repeated(const std::string& pair, std::size_t times) {
  std::string bytes;
  for (std::size_t i = 0; i < times; ++i) bytes += pair;
  return bytes;
}

class DriverTest : public ::testing::Test {
 protected:
  void configure(const std::string& prefix, const std::string& title = kTitle) {
    program.files.add_file("TESSAREL.CFG", prefix + "\r\n" + title + "\r\nignored third line\r\n");
  }

  testing::ProgramUnderTest program;
};

TEST_F(DriverTest, ConvertsWithPrefixTitleAndEveryLine) {
  program.files.add_directory("bbs");
  configure("bbs/", "  A |title| <>  ");
  const std::string display = "\x1b[1;33mHello\r\n!|not a command\rlast";
  program.files.add_file("bbs/HELLO1.BBS", display);
  EXPECT_EQ(program.run({"HELLO1.BBS"}), 0);
  EXPECT_EQ(program.files.content("bbs/HELLO1.RIP"), expected_rip("  A |title| <>  ", display));
  EXPECT_EQ(program.files.content("bbs/HELLO1.BBS"), display);
  EXPECT_EQ(program.files.open_handles(), 0U);
}

// The line under a report says what the platform really failed with, names the file as it is
// on disk and the step as it was: replacing a file that exists, creating one that does not.
TEST_F(DriverTest, TheExplanationSaysTheFailureTheNameOnDiskAndTheStepAsItWas) {
  const struct {
    const char* name;
    bool rip_exists;
    std::string explanation;
  } cases[] = {
      {"new", false,
       "tessarel: text/BS-ANSILOVE.RIP: no space left on the device (creating the RIP file)"},
      {"existing", true,
       "tessarel: text/bs-ansilove.rip: not on the same file system (replacing the RIP file)"},
  };
  for (const auto& c : cases) {
    testing::ProgramUnderTest run_program;
    run_program.files.add_directory("text");
    run_program.files.add_file("TESSAREL.CFG", "text/\r\nT\r\n");
    run_program.files.add_file("text/BS-ANSILOVE.ANS", "art\r\n");
    if (c.rip_exists) {
      run_program.files.add_file("text/bs-ansilove.rip", "old");
      run_program.files.fail_next(testing::FileOperation::create_temporary, EXDEV);
    } else {
      run_program.files.fail_next(testing::FileOperation::create_temporary, ENOSPC);
    }
    const testing::ObservedRun run = testing::run_observed(run_program, {"bs-ansilove.ans"});
    EXPECT_EQ(run.report, "Error 75 at pgm-ctr: 414") << c.name;
    EXPECT_EQ(run.explanation, c.explanation) << c.name;
  }
}

TEST_F(DriverTest, AnEmptyDisplayFileGivesTheHeaderAlone) {
  configure("");
  program.files.add_file("EMPTY.BBS", "");
  EXPECT_EQ(program.run({"EMPTY.BBS"}), 0);
  EXPECT_EQ(program.files.content("EMPTY.RIP"), rip_header(kTitle));
}

struct NameCase {
  std::vector<std::string> arguments;
  std::string display;
  std::string rip;
};

TEST_F(DriverTest, NameRules) {
  const std::vector<NameCase> cases = {
      {{"HELLO1.BBS"}, "HELLO1.BBS", "HELLO1.RIP"},
      {{"HELLO1"}, "HELLO1", "HELLO1.RIP"},
      {{"A.B.C"}, "A.B.C", "A.RIP"},
      {{".BBS"}, ".BBS", ".RIP"},
      {{"gen/hello2.bbs"}, "gen/hello2.bbs", "gen/HELLO2.RIP"},
      {{"./MAIN.BBS"}, "./MAIN.BBS", "./MAIN.RIP"},
      {{"sub.dir/X.BBS"}, "sub.dir/X.BBS", "sub.dir/X.RIP"},
      {{"sub.dir/A.B.C"}, "sub.dir/A.B.C", "sub.dir/A.RIP"},
      {{"sub.dir/.BBS"}, "sub.dir/.BBS", "sub.dir/.RIP"},
      {{"sub.dir/PLAIN"}, "sub.dir/PLAIN", "sub.dir/PLAIN.RIP"},
      {{"hello3.bbs"}, "hello3.bbs", "HELLO3.RIP"},
      {{"TRAIL.BBS "}, "TRAIL.BBS ", "TRAIL.RIP"},
      {{"  ", "LEAD.BBS"}, "LEAD.BBS", "LEAD.RIP"},
      {{"\tTAB.BBS"}, "\tTAB.BBS", "\tTAB.RIP"},
      {{"TWO.BBS", "WORDS.BBS"}, "TWO.BBS WORDS.BBS", "TWO.RIP"},
  };
  program.files.add_directory("gen");
  program.files.add_directory("sub.dir");
  configure("");
  for (const NameCase& c : cases) {
    program.files.add_file(c.display, "line\r\n");
    EXPECT_EQ(program.run(c.arguments), 0) << c.display;
    EXPECT_EQ(program.files.content(c.rip), rip_header(kTitle) + "line\r\n") << c.display;
  }
}

TEST_F(DriverTest, APrefixIsJoinedWithoutASeparator) {
  program.files.add_directory("/bbs");
  configure("/bbs.d");
  program.files.add_file("/bbs.dHELLO1.BBS", "x\r\n");
  EXPECT_EQ(program.run({"HELLO1.BBS"}), 0);
  // The prefix's last part is part of the new file's name, which is created in capitals; its "."
  // does not end the base name, since only the command tail is searched.
  EXPECT_TRUE(program.files.exists("/BBS.DHELLO1.RIP"));
}

TEST_F(DriverTest, ABlankCommandTailShowsTheUsageWithoutTouchingFiles) {
  for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"   "}}) {
    EXPECT_EQ(program.run(arguments), 2);
  }
  EXPECT_TRUE(program.files.calls().empty());
}

// The configuration as a sysop writes it, and the RIP file's third line that it gives. A
// configuration's lines end at a CR, a CR LF or a LF; the title is written as a RIPscrip text
// parameter, with a backslash, "|" and "!" each after a backslash, and every other byte as it is.
// The limit of 32750 bytes counts the bytes written.
struct ConfigurationCase {
  std::string name;
  std::string config;
  std::string prefix;  // where the display file is, and the RIP file goes
  std::string line3;   // empty: the run ends with `report`
  std::string report{};
};

void PrintTo(const ConfigurationCase& c, std::ostream* out) { *out << c.name; }

class Configurations : public DriverTest,
                       public ::testing::WithParamInterface<ConfigurationCase> {};

TEST_P(Configurations, GiveThePrefixAndTheTitleLine) {
  const ConfigurationCase& c = GetParam();
  program.files.add_directory("bbs");
  program.files.add_file("TESSAREL.CFG", c.config);
  program.files.add_file(c.prefix + "ART.ANS", "art\r\n");
  const testing::ObservedRun run = testing::run_observed(program, {"ART.ANS"});
  EXPECT_EQ(run.report, c.report);
  if (c.line3.empty()) {
    EXPECT_FALSE(program.files.exists(c.prefix + "ART.RIP"));
    return;
  }
  EXPECT_EQ(program.files.content(c.prefix + "ART.RIP"),
            testing::rip_header_with_line3(c.line3) + "art\r\n");
}

const std::string kHead = "!|1U060900000000<>";

INSTANTIATE_TEST_SUITE_P(
    Table, Configurations,
    ::testing::Values(
        ConfigurationCase{"CrLf", "bbs/\r\nThe Lighthouse\r\n", "bbs/", kHead + "The Lighthouse<>"},
        ConfigurationCase{"Cr", "bbs/\rThe Lighthouse\rthird", "bbs/", kHead + "The Lighthouse<>"},
        ConfigurationCase{"TitleToTheEnd", "bbs/\r\nThe Lighthouse", "bbs/",
                          kHead + "The Lighthouse<>"},
        ConfigurationCase{"Lf", "\nMy Board\n", "", kHead + "My Board<>"},
        ConfigurationCase{"LfPrefix", "bbs/\nMy Board\nthird\n", "bbs/", kHead + "My Board<>"},
        ConfigurationCase{"CrLfThenLf", "\r\nThe Lighthouse\n", "", kHead + "The Lighthouse<>"},
        ConfigurationCase{"LfThenCrLf", "bbs/\nThe Lighthouse\r\n", "bbs/",
                          kHead + "The Lighthouse<>"},
        ConfigurationCase{"EmptyLinesOfLf", "\n\n", "", kHead + "<>"},
        ConfigurationCase{"BarBackslashBang", "\r\nBits|Bytes \\ Board!\r\n", "",
                          kHead + "Bits\\|Bytes \\\\ Board\\!<>"},
        ConfigurationCase{"OnlyEscapedBytes", "\r\n\\|!!||\\\r\n", "",
                          kHead + "\\\\\\|\\!\\!\\|\\|\\\\<>"},
        ConfigurationCase{"OtherBytesAsTheyAre", "\r\n <> ^ ~ \x1b[1;33m\xb0\xdb @ \r\n", "",
                          kHead + " <> ^ ~ \x1b[1;33m\xb0\xdb @ <>"},
        ConfigurationCase{"WrittenTitleOfTheMostBytes", "\r\n" + std::string(16365, '|') + "\r\n",
                          "", kHead + repeated("\\|", 16365) + "<>"},
        ConfigurationCase{"WrittenTitleTooLongForTheTail",
                          "\r\n" + std::string(16366, '|') + "\r\n", "", "",
                          "Error 15 at pgm-ctr: 492"},
        ConfigurationCase{"WrittenTitleTooLong", "\r\n" + std::string(16400, '!') + "\r\n", "", "",
                          "Error 15 at pgm-ctr: 481"},
        ConfigurationCase{"PlainTitleOfTheMostBytes", "\r\n" + std::string(32730, 't') + "\r\n", "",
                          kHead + std::string(32730, 't') + "<>"}),
    [](const auto& test) { return test.param.name; });

// The failures the built binary's tests run too (tests/e2e), here with what only the process
// itself can tell: every file it opened is closed again, and nothing is left beside the files.
class ConversionFailures : public DriverTest,
                           public ::testing::WithParamInterface<testing::ConversionFailure> {};

TEST_P(ConversionFailures, ReportTheErrorAndCloseEverything) {
  const testing::ConversionFailure& c = GetParam();
  std::vector<std::string> files = {"HELLO1.BBS", "SELF.RIP"};
  if (c.config != "none") {
    program.files.add_file("TESSAREL.CFG", c.config);
    files.emplace_back("TESSAREL.CFG");
  }
  program.files.add_file("HELLO1.BBS", testing::kFailureDisplayFile);
  program.files.add_file("SELF.RIP", testing::kFailureOldRip);

  const testing::ObservedRun run = testing::run_observed(program, c.arguments);

  EXPECT_EQ(run.status, c.status());
  EXPECT_EQ(run.console, c.report + "\n" + c.explanation + "\n");
  EXPECT_EQ(program.files.open_handles(), 0U);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(program.files.paths(), files) << "a file was made or removed";
  if (c.config != "none") {
    EXPECT_EQ(program.files.content("TESSAREL.CFG"), c.config);
  }
  EXPECT_EQ(program.files.content("HELLO1.BBS"), testing::kFailureDisplayFile);
  EXPECT_EQ(program.files.content("SELF.RIP"), testing::kFailureOldRip);
}

INSTANTIATE_TEST_SUITE_P(Table, ConversionFailures,
                         ::testing::ValuesIn(testing::conversion_failures()),
                         [](const auto& test) { return test.param.name; });

// A conversion that fails after the RIP file was opened leaves the name as it was: the old RIP
// file whole, or no file when there was none, and nothing beside it.
struct LateFailure {
  std::string name;
  std::string old_rip;  // "none": there is no RIP file before the run
  bool disk_fills;      // the disk fills once the header is written; otherwise a line is too long
  int status;
};

void PrintTo(const LateFailure& c, std::ostream* out) { *out << c.name; }

class LateFailures : public DriverTest, public ::testing::WithParamInterface<LateFailure> {};

TEST_P(LateFailures, LeaveTheOldRipFileAsItWas) {
  const LateFailure& c = GetParam();
  configure("");
  const std::string display = "first\r\n" + std::string(c.disk_fills ? 10 : 32751, 'x') + "\r\n";
  program.files.add_file("HELLO.BBS", display);
  if (c.old_rip != "none") program.files.add_file("HELLO.RIP", c.old_rip);
  // The disk has room for the header and three bytes more.
  if (c.disk_fills) program.files.set_space(testing::rip_header(kTitle).size() + 3);
  EXPECT_EQ(program.run({"HELLO.BBS"}), c.status);
  std::vector<std::string> expected = {"HELLO.BBS", "TESSAREL.CFG"};
  if (c.old_rip != "none") expected.insert(expected.begin() + 1, "HELLO.RIP");
  EXPECT_EQ(program.files.paths(), expected);
  if (c.old_rip != "none") {
    EXPECT_EQ(program.files.content("HELLO.RIP"), c.old_rip);
  }
  EXPECT_EQ(program.files.content("HELLO.BBS"), display);
  EXPECT_EQ(program.files.open_handles(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LateFailures,
    ::testing::Values(LateFailure{"LineTooLongNoOldFile", "none", false, 15},
                      LateFailure{"LineTooLongOldFile", "an older conversion\r\n", false, 15},
                      LateFailure{"DiskFullNoOldFile", "none", true, 61},
                      LateFailure{"DiskFullOldFile", "an older conversion\r\n", true, 61}),
    [](const auto& test) { return test.param.name; });

// The line that explains a report where there is no screen: the file by the name the driver
// built, cut as open cuts it, or "command line", or no file while a name is being built; then the
// error in words and the step.
struct StepCase {
  std::string name;
  std::string prefix;
  std::vector<std::string> arguments;
  std::string report;
  std::string explanation;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class FailedStep : public DriverTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FailedStep, IsExplainedUnderTheReport) {
  const StepCase& c = GetParam();
  configure(c.prefix);
  program.files.add_file(std::string(32748, 'n'), "hi\r\n");  // opened whole
  const testing::ObservedRun run = testing::run_observed(program, c.arguments);
  EXPECT_EQ(run.report, c.report);
  EXPECT_EQ(run.explanation, c.explanation);
  EXPECT_EQ(run.console, c.report + "\n" + c.explanation + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedStep,
    ::testing::Values(
        StepCase{"CommandTailTooLong",
                 "",
                 {std::string(32751, 't')},
                 "Error 15 at pgm-ctr: 218",
                 "tessarel: command line: more than 32750 bytes (taking the command tail)"},
        StepCase{"DisplayFileNameTooLong",
                 std::string(20000, 'p'),
                 {std::string(13000, 't')},
                 "Error 15 at pgm-ctr: 314",
                 "tessarel: more than 32750 bytes (joining the path prefix and the command tail "
                 "into the display file's name)"},
        StepCase{"RipFileNameTooLong",
                 "",
                 {std::string(32748, 'n')},
                 "Error 15 at pgm-ctr: 371",
                 "tessarel: more than 32750 bytes (making the RIP file's name from the path "
                 "prefix and the command tail)"},
        StepCase{
            "LongNameWhole",
            "",
            {"  " + std::string(300, 'm')},
            "Error 53 at pgm-ctr: 330",
            "tessarel: " + std::string(300, 'm') + ": no such file (opening the display file)"},
        StepCase{"PrefixAndTail",
                 "gen/",
                 {"HELLO.BBS"},
                 "Error 76 at pgm-ctr: 330",
                 "tessarel: gen/HELLO.BBS: no such directory (opening the display file)"},
        // A shell's pattern that matched several files: their names are one name, not found.
        StepCase{"ArgumentsJoinedIntoANameNotFound",
                 "",
                 {"A.ans", "B.ans", "c.BBS"},
                 "Error 53 at pgm-ctr: 330",
                 "tessarel: A.ans B.ans c.BBS: no such file (opening the display file; the 3 "
                 "arguments were taken as one name: convert one file per run)"},
        StepCase{"ArgumentsJoinedIntoADirectoryNotFound",
                 "",
                 {"art/A.ans", "art/B.ans"},
                 "Error 76 at pgm-ctr: 330",
                 "tessarel: art/A.ans art/B.ans: no such directory (opening the display file; "
                 "the 2 arguments were taken as one name: convert one file per run)"},
        StepCase{"BlankArgumentsBeforeTheNameAreNotCounted",
                 "",
                 {"", "  ", "NOPE.BBS"},
                 "Error 53 at pgm-ctr: 330",
                 "tessarel: NOPE.BBS: no such file (opening the display file)"},
        StepCase{"ArgumentsJoinedFailingOtherwise",
                 "",
                 {"*.BBS", "B.BBS"},
                 "Error 64 at pgm-ctr: 330",
                 "tessarel: *.BBS B.BBS: empty, or holds * or ? (opening the display file)"}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace tessarel::conversion
