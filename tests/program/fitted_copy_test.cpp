// The whole program with TESSAREL_COLUMNS in its environment: lines fitted to a terminal's width on
// both copies, the call pattern that makes them, and the values that are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/expected_rip.h"
#include "support/observed_run.h"
#include "support/program_under_test.h"
#include "support/temp_dir.h"

namespace tessarel::conversion {
namespace {

using testing::FileOperation;
using Call = testing::VirtualFileSystem::Call;

const std::string kDisplay =
    "0123456789abcdefghijXY\r\n\x1b[31m0123456789\r\nshort\r\n\r\n\x1b[5C12345x\x1a trailer";

struct Converted {
  int status = -1;
  std::string rip;
  std::vector<Call> calls;
  std::string standard_error;
};

Converted convert(const std::vector<std::string>& environment, bool copy_unseen,
                  const std::string& display = kDisplay) {
  testing::ProgramUnderTest program;
  program.environment = environment;
  program.copy_unseen = copy_unseen;
  program.files.add_file("TESSAREL.CFG", "\r\nThe Board\r\n");
  program.files.add_file("ART.ANS", display);
  Converted converted;
  converted.status = program.run({"ART.ANS"});
  converted.rip = program.files.content("ART.RIP");
  converted.calls = program.files.calls();
  converted.standard_error = program.standard_error.text;
  return converted;
}

TEST(FittedCopy, EachLineIsWrittenAsTheTerminalWrapsIt) {
  const std::string fitted = testing::rip_header("The Board") +
                             "0123456789\r\nabcdefghij\r\nXY\r\n"
                             "\x1b[31m0123456789\r\n"
                             "short\r\n"
                             "\r\n"
                             "\x1b[5C12345\r\nx\r\n";
  for (const bool copy_unseen : {true, false}) {
    const Converted run = convert({"TESSAREL_COLUMNS=10"}, copy_unseen);
    EXPECT_EQ(run.status, 0) << copy_unseen;
    EXPECT_EQ(run.rip, fitted) << copy_unseen;
    EXPECT_EQ(run.standard_error, "");
  }
}

// Call for call, fitting adds a write of text and a write of the line end for each cut, and
// changes nothing else.
TEST(FittedCopy, AddsOneWriteAndOneLineEndForEachCut) {
  const Converted plain = convert({}, false);
  const Converted fitted = convert({"TESSAREL_COLUMNS=10"}, false);
  const auto others = [](const std::vector<Call>& calls) {
    std::vector<std::string> kept;
    for (const Call& call : calls) {
      if (call.operation != FileOperation::write) {
        kept.push_back(call.target + " " + std::to_string(call.offset));
      }
    }
    return kept;
  };
  const auto writes = [](const std::vector<Call>& calls) {
    std::vector<std::string> written;
    for (const Call& call : calls) {
      if (call.operation == FileOperation::write) written.push_back(call.bytes);
    }
    return written;
  };
  EXPECT_EQ(others(fitted.calls), others(plain.calls));
  const std::vector<std::string> plain_writes = writes(plain.calls);
  std::vector<std::string> expected(plain_writes.begin(), plain_writes.begin() + 10);  // header
  for (const char* piece :
       {"0123456789", "abcdefghij", "XY", "\x1b[31m0123456789", "short", "", "\x1b[5C12345", "x"}) {
    if (*piece != '\0') expected.emplace_back(piece);  // writing nothing makes no call
    expected.emplace_back("\r\n");
  }
  EXPECT_EQ(writes(fitted.calls), expected);
}

TEST(FittedCopy, WithoutTheVariableOrEmptyEveryLineIsCopiedAsItIs) {
  const std::string copied = testing::expected_rip("The Board", kDisplay);
  for (const std::vector<std::string>& environment :
       std::vector<std::vector<std::string>>{{},
                                             {"TESSAREL_COLUMNS="},
                                             {"tessarel_columns=abc"},
                                             {"TESSAREL_COLUMNSX=5"},
                                             {"TESSAREL_COLUMN=5"}}) {
    const Converted run = convert(environment, true);
    EXPECT_EQ(run.status, 0) << ::testing::PrintToString(environment);
    EXPECT_EQ(run.rip, copied) << ::testing::PrintToString(environment);
  }
}

TEST(FittedCopy, TheWidthsFromOneTo82) {
  const std::string line(200, '#');
  const auto rows = [](std::size_t width, std::size_t count, std::size_t last) {
    std::string bytes;
    for (std::size_t row = 0; row < count; ++row) bytes += std::string(width, '#') + "\r\n";
    return bytes + std::string(last, '#') + "\r\n";
  };
  struct Width {
    const char* value;
    std::string copy;
  };
  for (const Width& width : {Width{"1", rows(1, 199, 1)}, Width{"80", rows(80, 2, 40)},
                             Width{"082", rows(82, 2, 36)}, Width{"82", rows(82, 2, 36)}}) {
    const Converted run = convert({std::string("TESSAREL_COLUMNS=") + width.value}, true, line);
    EXPECT_EQ(run.status, 0) << width.value;
    EXPECT_EQ(run.rip, testing::rip_header("The Board") + width.copy) << width.value;
  }
}

// Art that an 80-column terminal never wraps (its rows end before column 81, the cursor moves
// included) is copied as it is: the committed RIP files are the line-for-line copies.
TEST(FittedCopy, ArtThatFits80ColumnsIsCopiedAsItIs) {
  const std::filesystem::path art = std::filesystem::path(TESSAREL_FIXTURES) / "art";
  for (const char* name : {"burps/bs-alove", "burps/bs-ansilove", "nail/n-silove"}) {
    testing::ProgramUnderTest program;
    program.environment = {"TESSAREL_COLUMNS=80"};
    program.files.add_file("TESSAREL.CFG", testing::read_file(art / "TESSAREL.CFG"));
    program.files.add_file("ART.ANS", testing::read_file(art / (std::string(name) + ".ans")));
    ASSERT_EQ(program.run({"ART.ANS"}), 0) << name;
    EXPECT_EQ(program.files.content("ART.RIP"),
              testing::read_file(art / (std::string(name) + ".RIP")))
        << name;
  }
}

// A line longer than a string value still ends the copy at the read, fitted or not.
TEST(FittedCopy, ALineTooLongIsStillError15WhereItIsRead) {
  testing::ProgramUnderTest program;
  program.environment = {"TESSAREL_COLUMNS=80"};
  program.files.add_file("TESSAREL.CFG", "\r\nThe Board\r\n");
  program.files.add_file("ART.ANS", "first\r\n" + std::string(32751, 'x') + "\r\n");
  const testing::ObservedRun run = testing::run_observed(program, {"ART.ANS"});
  EXPECT_EQ(run.status, 15);
  EXPECT_EQ(run.report, "Error 15 at pgm-ctr: 566");
}

// Any other value ends the run before anything is opened or shown: one line on standard error and
// status 2. The first entry of the name decides.
TEST(FittedCopy, AValueThatIsNoColumnCountIsRefusedBeforeAnythingIsTouched) {
  for (const std::string value : {"abc", "0", "00", "83", "100", "-1", "+80", " 80", "80 ", "8x",
                                  "80.0", "0x50", "99999999999999999999999"}) {
    testing::ProgramUnderTest program;
    program.environment = {"TESSAREL_COLUMNS=" + value, "TESSAREL_COLUMNS=80"};
    program.files.add_file("TESSAREL.CFG", "\r\nThe Board\r\n");
    program.files.add_file("ART.ANS", kDisplay);
    EXPECT_EQ(program.run({"ART.ANS"}), 2) << value;
    EXPECT_EQ(program.standard_error.text,
              "tessarel: TESSAREL_COLUMNS=" + value + ": not a column count from 1 to 82\n");
    EXPECT_TRUE(program.files.calls().empty()) << value;
    EXPECT_FALSE(program.console_made) << value;
    EXPECT_EQ(program.standard_output.text, "") << value;
    EXPECT_EQ(program.signals.times_taken(), 0) << value;
  }
}

// --help and --version are answered whatever the environment holds.
TEST(FittedCopy, OptionsAreAnsweredEvenWithAValueRefused) {
  testing::ProgramUnderTest program;
  program.environment = {"TESSAREL_COLUMNS=abc"};
  EXPECT_EQ(program.run({"--version"}), 0);
  EXPECT_EQ(program.standard_output.text, "tessarel 1.0\n");
  EXPECT_EQ(program.standard_error.text, "");
}

}  // namespace
}  // namespace tessarel::conversion
