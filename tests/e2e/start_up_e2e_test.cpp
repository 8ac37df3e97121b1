// The real binary under a data-size limit too small for a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace tessarel {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer's own mappings need far more than the limit
#else
constexpr bool kSanitized = false;
#endif

TEST(StartUpEndToEnd, TooLittleMemoryEndsTheRunWithItsMessageOnStandardOutput) {
  if (kSanitized) {
    GTEST_SKIP() << "a sanitized binary cannot start under a small data limit";
  }
  if (std::system("command -v prlimit >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no prlimit";
  }
  const testing::TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("HELLO1.BBS", "Hello\r\n");

  // Enough to load and start, well short of what a run needs on top of that.
  const auto run = testing::run_tessarel(
      {"HELLO1.BBS"}, {.directory = dir.path(), .wrapper = {"prlimit", "--data=600000", "--"}});

  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, "Program too big");
  EXPECT_EQ(run.standard_error, "");
  EXPECT_FALSE(dir.exists("HELLO1.RIP"));
}

}  // namespace
}  // namespace tessarel
