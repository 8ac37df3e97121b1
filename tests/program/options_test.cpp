#include "program/options.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "support/program_under_test.h"

namespace tessarel::program {
namespace {

TEST(Help, FitsAnEightyColumnTerminalAndPointsToTheManualPage) {
  std::size_t start = 0;
  for (std::size_t end = 0; (end = kHelp.find('\n', start)) != std::string_view::npos;
       start = end + 1) {
    EXPECT_LT(end - start, 80U) << kHelp.substr(start, end - start);
  }
  EXPECT_EQ(start, kHelp.size()) << "the help ends with a line end";
  EXPECT_NE(kHelp.find("tessarel(1)"), std::string_view::npos);
}

// The answer goes to standard output, and only an answer that arrived whole ends with status 0;
// one that could not be written says why on standard error and ends with status 1.
TEST(Answers, AreWrittenOrTheFailureIsSaid) {
  for (const int failure : {0, ENOSPC, EPIPE}) {
    testing::ProgramUnderTest program;
    program.standard_output.failure = failure;
    EXPECT_EQ(program.run({"--version"}), failure == 0 ? 0 : 1);
    EXPECT_EQ(program.standard_output.text, failure == 0 ? std::string(kVersion) : "");
    EXPECT_EQ(
        program.standard_error.text,
        failure == 0 ? "" : "tessarel: write error: " + std::string(std::strerror(failure)) + "\n");
    EXPECT_FALSE(program.platform.console_made) << "no screen for an option";
  }
}

}  // namespace
}  // namespace tessarel::program
