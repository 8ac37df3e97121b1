// What a replacement of the RIP file keeps, and what the exit status says, with the real binary
// on real files: a signal held at the rename, access control lists and extended attributes, a
// file system without unnamed files, a sticky directory, pipes and sockets as display files and
// paths longer than a file name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/expected_rip.h"
#include "support/process_watch.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;
using testing::eventually;
using testing::expected_rip;
using testing::run_tessarel;
using testing::start_tessarel;
using testing::TempDir;

const std::string kOldRip = "an older conversion\r\n";

bool have(const std::string& tool) {
  for (const char* directory : {"/usr/bin/", "/bin/", "/usr/sbin/", "/sbin/"}) {
    if (::access((directory + tool).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::set<std::string> names_in(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The first child of a process: the program a wrapper such as strace runs.
pid_t child_of(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                         "/children");
  pid_t child = 0;
  return children >> child ? child : 0;
}

// The rename that puts the new RIP file in place is held for seconds once it has been made, and
// a termination signal comes while it is held: the run has converted the file, and says so.
TEST(ReplacementEndToEnd, ASignalOnceTheNewFileHasTheRipNameLeavesStatusZero) {
  if (!have("strace")) GTEST_SKIP() << "strace is not installed";
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("HELLO1.BBS", "Hello\r\n");
  dir.write("HELLO1.RIP", kOldRip);
  const std::string converted = expected_rip("T", "Hello\r\n");

  auto running = start_tessarel(
      {"HELLO1.BBS"}, {.directory = dir.path(),
                       .wrapper = {"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                   "inject=rename,renameat,renameat2:delay_exit=3000000", "--"}});
  ASSERT_TRUE(eventually(*running, [&] { return dir.read("HELLO1.RIP") == converted; }))
      << "the new file never took the RIP name";
  const pid_t tessarel = child_of(running->pid());
  ASSERT_GT(tessarel, 0);
  ASSERT_EQ(::kill(tessarel, SIGTERM), 0);
  const auto run = running->wait(std::chrono::seconds(20));

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0) << "ended by a signal although the RIP file is the new one";
  EXPECT_EQ(run.standard_error, "");
  EXPECT_EQ(dir.read("HELLO1.RIP"), converted);
  EXPECT_EQ(names_in(dir.path()),
            (std::set<std::string>{"HELLO1.BBS", "HELLO1.RIP", "TESSAREL.CFG"}));
}

// The same signal while the new file is written to the disk, before the rename: the run ends by
// it, and the RIP file keeps its old bytes.
TEST(ReplacementEndToEnd, ASignalBeforeTheRenameLeavesTheOldFile) {
  if (!have("strace")) GTEST_SKIP() << "strace is not installed";
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("HELLO1.BBS", "Hello\r\n");
  dir.write("HELLO1.RIP", kOldRip);

  auto running =
      start_tessarel({"HELLO1.BBS"}, {.directory = dir.path(),
                                      .wrapper = {"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                                  "inject=fsync:delay_exit=3000000", "--"}});
  pid_t tessarel = 0;
  ASSERT_TRUE(eventually(*running, [&] {
    tessarel = child_of(running->pid());
    std::ifstream syscall("/proc/" + std::to_string(tessarel) + "/syscall");
    long number = -1;
    return tessarel > 0 && syscall >> number && number == 74;  // held in fsync
  })) << "the run never reached the fsync";
  ASSERT_EQ(::kill(tessarel, SIGTERM), 0);
  const auto run = running->wait(std::chrono::seconds(20));

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 128 + SIGTERM);
  EXPECT_EQ(dir.read("HELLO1.RIP"), kOldRip);
  EXPECT_EQ(names_in(dir.path()),
            (std::set<std::string>{"HELLO1.BBS", "HELLO1.RIP", "TESSAREL.CFG"}));
}

}  // namespace
}  // namespace tessarel
