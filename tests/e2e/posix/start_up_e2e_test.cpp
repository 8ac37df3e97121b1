// The real binary under a data-size limit too small for a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/expected_rip.h"
#include "support/posix/run_binary.h"
#include "support/temp_dir.h"

namespace tessarel {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer's own mappings need far more than the limit
#else
constexpr bool kSanitized = false;
#endif

// A display file to convert, and runs of the binary under a data-size limit set by prlimit.
class UnderADataLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kSanitized) {
      GTEST_SKIP() << "a sanitized binary cannot start under a small data limit";
    }
    if (std::system("command -v prlimit >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "no prlimit";
    }
    dir.write("TESSAREL.CFG", "\r\nT\r\n");
    dir.write("HELLO1.BBS", "Hello\r\n");
  }

  [[nodiscard]] testing::BinaryRun run_with(int limit) const {
    return testing::run_tessarel(
        {"HELLO1.BBS"},
        {.directory = dir.path(), .wrapper = {"prlimit", "--data=" + std::to_string(limit), "--"}});
  }

  const testing::TempDir dir;
};

TEST_F(UnderADataLimit, TooLittleMemoryEndsTheRunWithItsMessageOnStandardOutput) {
  // Enough to load and start, well short of what a run needs on top of that.
  const auto run = run_with(600'000);

  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, "Program too big");
  EXPECT_EQ(run.standard_error, "");
  EXPECT_FALSE(dir.exists("HELLO1.RIP"));
}

// A limit so low that the dynamic loader cannot map the C library or its thread data ends the
// process with status 127 and the loader's own line, before any of the program runs.
bool loader_refused(const testing::BinaryRun& run) {
  return run.exit_status == 127 && run.standard_output.empty() &&
         (run.standard_error.find("error while loading shared libraries") != std::string::npos ||
          run.standard_error.find("cannot allocate TLS") != std::string::npos);
}

TEST_F(UnderADataLimit, EveryLowLimitEndsTheRunAsTheProgramSays) {
  // From where the loader can barely map the program to where start-up has room to spare: a
  // limit anywhere in between must never end the run by a signal.
  int too_big = 0;
  for (int limit = 100'000; limit <= 400'000; limit += 5'000) {
    SCOPED_TRACE("data limit " + std::to_string(limit));
    const auto run = run_with(limit);
    ASSERT_FALSE(run.timed_out);
    if (loader_refused(run)) continue;
    if (run.exit_status == 1) {
      EXPECT_EQ(run.standard_output, "Program too big");
      EXPECT_EQ(run.standard_error, "");
      EXPECT_FALSE(dir.exists("HELLO1.RIP"));
      ++too_big;
    } else if (run.exit_status == 7) {
      EXPECT_TRUE(run.standard_error.starts_with("Error 7")) << run.standard_error;
    } else {
      EXPECT_EQ(run.exit_status, 0) << run.standard_output << run.standard_error;
      EXPECT_EQ(dir.read("HELLO1.RIP"), testing::expected_rip("T", "Hello\r\n"));
    }
  }
  EXPECT_GT(too_big, 0) << "no limit reached the start-up check";
}

}  // namespace
}  // namespace tessarel
