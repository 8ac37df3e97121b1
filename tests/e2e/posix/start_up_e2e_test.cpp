// The real binary under a data-size limit too small for a run.
#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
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

// A limit so low that the program cannot even be started ends the process before any of the
// program runs: a dynamically linked binary's loader, which cannot map the C library or its
// thread data, exits with status 127 and its own line; a statically linked one (TESSAREL_STATIC)
// is killed by SIGSEGV in the C library's own start-up, whose first heap does not fit and which
// has no way to say so. Either way nothing is written.
bool start_refused(const testing::BinaryRun& run, const testing::TempDir& dir) {
  if (TESSAREL_STATIC_BINARY) {
    return run.exit_status == 128 + SIGSEGV && run.standard_output.empty() &&
           run.standard_error.empty() && !dir.exists("HELLO1.RIP");
  }
  return run.exit_status == 127 && run.standard_output.empty() &&
         (run.standard_error.find("error while loading shared libraries") != std::string::npos ||
          run.standard_error.find("cannot allocate TLS") != std::string::npos);
}

TEST_F(UnderADataLimit, EveryLowLimitEndsTheRunAsTheProgramSays) {
  // From where the loader can barely map the program to where start-up has room to spare: a
  // limit anywhere in between must end the run as the program says, or refuse to start it; and
  // only below every limit the program started under, since more room never stops a start that
  // less room allowed (a crash of the program's own under a limit is not taken for a refusal).
  int too_big = 0;
  int started_at = 0;  // the lowest limit the program started under, 0 before any
  for (int limit = 100'000; limit <= 400'000; limit += 5'000) {
    SCOPED_TRACE("data limit " + std::to_string(limit));
    const auto run = run_with(limit);
    ASSERT_FALSE(run.timed_out);
    if (start_refused(run, dir)) {
      EXPECT_EQ(started_at, 0) << "refused to start although it started under " << started_at;
      continue;
    }
    if (started_at == 0) started_at = limit;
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

// The system calls of one conversion without a terminal, as strace lists them, one a line.
std::string traced_conversion(const testing::TempDir& dir, const std::string& rip_before) {
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("HELLO1.BBS", "Hello\r\n");
  if (!rip_before.empty()) dir.write("HELLO1.RIP", rip_before);
  const std::string trace = (dir.path() / "trace").string();
  const auto run = testing::run_tessarel(
      {"HELLO1.BBS"}, {.directory = dir.path(), .wrapper = {"strace", "-f", "-o", trace, "--"}});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(dir.read("HELLO1.RIP"), testing::expected_rip("T", "Hello\r\n"));
  return dir.read("trace");
}

std::size_t count_of(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    ++count;
  }
  return count;
}

// A batch run pays at start-up only for what it uses: no locale for a screen it does not have,
// no window size of a terminal it does not have, no mathematics library, no kernel name or memory
// figures when nothing limits the memory, each handler set by the call that saves the old one,
// and an existing RIP file asked whether it may be written without being opened.
TEST(StartUpCalls, AConversionWithoutATerminalMakesOnlyTheCallsItNeeds) {
  if (kSanitized) GTEST_SKIP() << "a sanitized binary makes the sanitizer's calls too";
  if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
  if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "strace may not trace here";
  }
  const testing::TempDir dir;
  const std::string trace = traced_conversion(dir, "an older conversion\r\n");

  for (const char* absent : {"locale", "libm.so", "/proc/self/statm", "uname(", "TIOCGWINSZ",
                             "gconv", "\"HELLO1.RIP\", O_WRONLY"}) {
    EXPECT_EQ(count_of(trace, absent), 0U) << absent << " in\n" << trace;
  }
  EXPECT_EQ(count_of(trace, "faccessat"), 1U) << trace;
  // Six signals, each taken over with one call and given back with one.
  EXPECT_EQ(count_of(trace, "rt_sigaction("), 12U) << trace;
  EXPECT_EQ(count_of(trace, "exited with 0"), 1U) << trace;
}

}  // namespace
}  // namespace tessarel
