// How the real binary writes the RIP file on a real file system: replaced whole or not at all,
// with the old file's permissions; rewritten in place where replacing would break something;
// through symbolic links; never into the display file, whatever kind of file that is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/binary_under_test.h"
#include "support/expected_rip.h"
#include "support/posix/process_watch.h"
#include "support/posix/run_binary.h"
#include "support/temp_dir.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;
using testing::as_ordinary_user;
using testing::BinaryOptions;
using testing::eventually;
using testing::expected_rip;
using testing::run_tessarel;
using testing::start_tessarel;
using testing::TempDir;

const std::string kOldRip = "an older conversion\r\n";

// Every name under a directory, symbolic links not followed, so that a temporary file left
// behind shows.
std::set<std::string> names_in(const fs::path& root) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    names.insert(entry.path().lexically_relative(root).string());
  }
  return names;
}

struct stat status_of(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

// Opens a FIFO for writing once the run has it open for reading: the descriptor, or -1.
int open_writer(testing::RunningBinary& run, const fs::path& fifo) {
  int writer = -1;
  eventually(run, [&] {
    writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    return writer >= 0;
  });
  return writer;
}

// A conversion that fails after the RIP file was opened leaves the RIP name as it was.
class FailedConversion : public ::testing::TestWithParam<bool> {};

TEST_P(FailedConversion, LeavesTheOldRipFileOrNone) {
  const bool old_rip = GetParam();
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("LONG.BBS", "before\r\n" + std::string(32751, 'x') + "\r\nafter\r\n");
  if (old_rip) dir.write("LONG.RIP", kOldRip);
  const std::set<std::string> before = names_in(dir.path());

  const auto run = run_tessarel({"LONG.BBS"}, {.directory = dir.path()});

  EXPECT_EQ(run.standard_error,
            "Error 15 at pgm-ctr: 566\n"
            "tessarel: LONG.BBS: more than 32750 bytes (reading a line of the display file)\n");
  EXPECT_EQ(run.exit_status, 15);
  EXPECT_EQ(names_in(dir.path()), before) << "a file was left or lost";
  if (old_rip) {
    EXPECT_EQ(dir.read("LONG.RIP"), kOldRip);
  }
}

INSTANTIATE_TEST_SUITE_P(RipFile, FailedConversion, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Existing" : "New"; });

TEST(RipFileEndToEnd, AReplacedFileKeepsItsPermissionsAndOwner) {
  TESSAREL_SKIP_ON_WINDOWS(
      "a Windows file has no permission bits or owner to keep (ReplaceFileW keeps its attributes "
      "and access rights)");
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("HELLO1.BBS", "Hello\r\n");
  const fs::path rip = dir.write("HELLO1.RIP", kOldRip);
  ASSERT_EQ(::chmod(rip.c_str(), 0640), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(rip.c_str(), 65534, 65534), 0);
  }
  const ino_t old_inode = status_of(rip).st_ino;

  const auto run = run_tessarel({"HELLO1.BBS"}, {.directory = dir.path()});

  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(dir.read("HELLO1.RIP"), expected_rip("T", "Hello\r\n"));
  const struct stat status = status_of(rip);
  EXPECT_NE(status.st_ino, old_inode) << "replaced by a new file, not rewritten";
  EXPECT_EQ(status.st_mode & 07777, 0640U);
  if (root) {
    EXPECT_EQ(status.st_uid, 65534U);
    EXPECT_EQ(status.st_gid, 65534U);
  }
  EXPECT_EQ(names_in(dir.path()),
            (std::set<std::string>{"HELLO1.BBS", "HELLO1.RIP", "TESSAREL.CFG"}));
}

TEST(RipFileEndToEnd, ANewFileGetsTheUmasksPermissions) {
  TESSAREL_SKIP_ON_WINDOWS("a Windows file has no permission bits and no umask");
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("HELLO1.BBS", "Hello\r\n");
  const auto run = run_tessarel(
      {"HELLO1.BBS"},
      {.directory = dir.path(), .wrapper = {"sh", "-c", "umask 027 && exec \"$0\" \"$@\""}});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(status_of(dir.path() / "HELLO1.RIP").st_mode & 07777, 0640U);
}

// Where replacing the file would break what a sysop relies on, it is rewritten in place: the same
// file, under every name it has.
TEST(RipFileEndToEnd, AFileWithASecondLinkIsRewrittenInPlace) {
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("HELLO1.BBS", "Hello\r\n");
  const fs::path rip = dir.write("HELLO1.RIP", kOldRip);
  fs::create_hard_link(rip, dir.path() / "ALIAS.RIP");
  const ino_t old_inode = status_of(rip).st_ino;

  const auto run = run_tessarel({"HELLO1.BBS"}, {.directory = dir.path()});

  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(status_of(rip).st_ino, old_inode);
  EXPECT_EQ(dir.read("ALIAS.RIP"), expected_rip("T", "Hello\r\n"));
}

TEST(RipFileEndToEnd, ADirectoryThatRefusesNewFilesHasItsRipFileRewrittenInPlace) {
  const TempDir dir;
  dir.write("TESSAREL.CFG", "locked/\r\nT\r\n");
  dir.write("locked/HELLO1.BBS", "Hello\r\n");
  const fs::path rip = dir.write("locked/HELLO1.RIP", kOldRip);
  BinaryOptions options = as_ordinary_user(dir);
  if (::geteuid() == 0) {
    fs::permissions(dir.path(), fs::perms::all);
    ASSERT_EQ(::chown(rip.c_str(), 65534, 65534), 0);  // the user's file, in root's directory
  } else {
    fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  }
  const ino_t old_inode = status_of(rip).st_ino;

  const auto run = run_tessarel({"HELLO1.BBS"}, options);

  fs::permissions(dir.path() / "locked", fs::perms::owner_all);
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(status_of(rip).st_ino, old_inode);
  EXPECT_EQ(dir.read("locked/HELLO1.RIP"), expected_rip("T", "Hello\r\n"));
}

// A RIP name that is a symbolic link writes where it leads; the link itself stays.
struct LinkCase {
  std::string name;
  std::string target;        // where HELLO1.RIP leads, relative to it
  bool target_exists;        // the target holds an older RIP file
  std::string report;        // empty: the conversion completes; else its two lines
  std::string written = {};  // the file that then holds the RIP file, inside the directory
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class SymbolicLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(SymbolicLink, IsWrittenThrough) {
  TESSAREL_SKIP_ON_WINDOWS(
      "wine shows a Unix symbolic link as the file it leads to, not as a Windows link");
  const LinkCase& c = GetParam();
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("HELLO1.BBS", "Hello\r\n");
  fs::create_directory(dir.path() / "art");
  if (c.target_exists) dir.write(c.written, kOldRip);
  fs::create_symlink(c.target, dir.path() / "HELLO1.RIP");

  const auto run = run_tessarel({"HELLO1.BBS"}, {.directory = dir.path()});

  EXPECT_TRUE(fs::is_symlink(dir.path() / "HELLO1.RIP")) << "the link was replaced";
  EXPECT_EQ(fs::read_symlink(dir.path() / "HELLO1.RIP"), c.target);
  if (c.report.empty()) {
    EXPECT_EQ(run.standard_error, "");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(dir.read(c.written), expected_rip("T", "Hello\r\n"));
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"HELLO1.BBS", "HELLO1.RIP",
                                                           "TESSAREL.CFG", "art", c.written}));
  } else {
    EXPECT_EQ(run.standard_error, c.report);
    EXPECT_EQ(names_in(dir.path()),
              (std::set<std::string>{"HELLO1.BBS", "HELLO1.RIP", "TESSAREL.CFG", "art"}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SymbolicLink,
    ::testing::Values(LinkCase{"ToAnExistingFile", "art/REAL.RIP", true, "", "art/REAL.RIP"},
                      LinkCase{"DanglingIntoADirectory", "art/NEW.RIP", false, "", "art/NEW.RIP"},
                      LinkCase{
                          "DanglingIntoAMissingDirectory", "gone/NEW.RIP", false,
                          "Error 76 at pgm-ctr: 414\n"
                          "tessarel: HELLO1.RIP: no such directory (creating the RIP file)\n"}),
    [](const auto& test) { return test.param.name; });

// A FIFO named as both the display file and the RIP file is refused before anything is written
// into it; otherwise the run would read back its own header and never end.
struct FifoCase {
  std::string name;
  std::string tail;   // the command line
  std::string alias;  // a second hard link to the FIFO, or empty
};

void PrintTo(const FifoCase& c, std::ostream* out) { *out << c.name; }

class FifoAsBothFiles : public ::testing::TestWithParam<FifoCase> {};

TEST_P(FifoAsBothFiles, IsRefusedWithoutWritingIntoIt) {
  TESSAREL_SKIP_ON_WINDOWS("Windows has no FIFO");
  const FifoCase& c = GetParam();
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  const fs::path fifo = dir.path() / "PIPE.RIP";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  if (!c.alias.empty()) fs::create_hard_link(fifo, dir.path() / c.alias);

  auto running = start_tessarel({c.tail}, {.directory = dir.path()});
  // The run opens the FIFO for reading, which waits for a writer: be one, and write nothing.
  const int writer = open_writer(*running, fifo);
  const auto run = running->wait(std::chrono::seconds(10));
  if (writer >= 0) ::close(writer);

  ASSERT_FALSE(run.timed_out) << "the run never ended";
  EXPECT_EQ(run.standard_error,
            "Error 70 at pgm-ctr: 414\n"
            "tessarel: PIPE.RIP: read-only, busy, or the display file itself (creating the RIP "
            "file)\n");
  EXPECT_EQ(run.exit_status, 70);
}

INSTANTIATE_TEST_SUITE_P(Table, FifoAsBothFiles,
                         ::testing::Values(FifoCase{"ByName", "PIPE.RIP", ""},
                                           FifoCase{"ByHardLink", "PIPE.BBS", "PIPE.BBS"}),
                         [](const auto& test) { return test.param.name; });

// True when the process holds a file open whose path lies in this directory and is not this one.
bool writes_beside(pid_t pid, const fs::path& directory, const fs::path& except) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target != except && target.parent_path() == directory) return true;
  }
  return false;
}

// A signal that ends the run while the RIP file is being written leaves the RIP name as it was
// and no temporary file: the display file is a FIFO that sends the first line, then nothing.
struct SignalCase {
  int signal;
  bool old_rip;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << sigabbrev_np(c.signal) << (c.old_rip ? " existing" : " new");
}

class EndedBySignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndedBySignal, LeavesTheRipNameAsItWas) {
  TESSAREL_SKIP_ON_WINDOWS(
      "SIGTERM and SIGHUP are no events of Windows: wine ends without the program hearing of them");
  const SignalCase& c = GetParam();
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  const fs::path fifo = dir.path() / "FIFO.BBS";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  if (c.old_rip) dir.write("FIFO.RIP", kOldRip);
  const std::set<std::string> before = names_in(dir.path());

  auto running = start_tessarel({"FIFO.BBS"}, {.directory = dir.path()});
  const int writer = open_writer(*running, fifo);
  ASSERT_GE(writer, 0) << "the run never opened the display file";
  ASSERT_EQ(::write(writer, "first\r", 6), 6);
  // Once the run holds the new RIP file open, it is writing it, waiting for the next line.
  ASSERT_TRUE(eventually(*running, [&] { return writes_beside(running->pid(), dir.path(), fifo); }))
      << "the run never opened the RIP file";
  ASSERT_EQ(::kill(running->pid(), c.signal), 0);
  const auto run = running->wait(std::chrono::seconds(10));
  ::close(writer);

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 128 + c.signal);
  EXPECT_EQ(names_in(dir.path()), before) << "a file was left or lost";
  if (c.old_rip) {
    EXPECT_EQ(dir.read("FIFO.RIP"), kOldRip);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, EndedBySignal,
                         ::testing::Values(SignalCase{SIGTERM, false}, SignalCase{SIGTERM, true},
                                           SignalCase{SIGHUP, true}),
                         [](const auto& test) {
                           return std::string(sigabbrev_np(test.param.signal)) +
                                  (test.param.old_rip ? "Existing" : "New");
                         });

}  // namespace
}  // namespace tessarel
