// What a replacement of the RIP file keeps, and what the exit status says, with the real binary
// on real files: a signal held at the rename, access control lists and extended attributes, a
// file system without unnamed files, a sticky directory, pipes and sockets as display files and
// paths longer than a file name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/expected_rip.h"
#include "support/posix/process_watch.h"
#include "support/posix/run_binary.h"
#include "support/temp_dir.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;
using testing::eventually;
using testing::expected_rip;
using testing::names_in;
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

// What a shell command prints on its standard output, run in `directory`.
std::string output_of(const fs::path& directory, const std::string& command) {
  const std::string line = "cd '" + directory.string() + "' && " + command + " 2>/dev/null";
  std::FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string output;
  std::array<char, 4096> buffer{};
  for (std::size_t got = 0; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    output.append(buffer.data(), got);
  }
  ::pclose(pipe);
  return output;
}

bool run_command(const fs::path& directory, const std::string& command) {
  return std::system(
             ("cd '" + directory.string() + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
}

ino_t inode_of(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_ino;
}

// What the access control list and the extended attributes of a file say, in the words of getfacl
// and getfattr, without the line naming the file.
std::string attributes_of(const fs::path& directory, const std::string& name) {
  return output_of(directory, "getfacl -c '" + name + "'; getfattr -d -m - --absolute-names '" +
                                  name + "' | sed 1d");
}

TEST(ReplacementEndToEnd, KeepsTheAccessControlListAndTheExtendedAttributes) {
  if (!have("setfacl") || !have("setfattr")) GTEST_SKIP() << "acl or attr is not installed";
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("HELLO1.BBS", "Hello\r\n");
  dir.write("HELLO1.RIP", kOldRip);
  ASSERT_TRUE(run_command(dir.path(),
                          "chmod 0640 HELLO1.RIP && setfacl -m u:nobody:rw HELLO1.RIP "
                          "&& setfattr -n user.note -v keep HELLO1.RIP"))
      << "this file system keeps no access control lists or extended attributes";
  const std::string before = attributes_of(dir.path(), "HELLO1.RIP");
  ASSERT_NE(before.find("user:nobody:rw-"), std::string::npos) << before;
  ASSERT_NE(before.find("user.note=\"keep\""), std::string::npos) << before;
  const ino_t old_inode = inode_of(dir.path() / "HELLO1.RIP");

  const auto run = run_tessarel({"HELLO1.BBS"}, {.directory = dir.path()});

  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(dir.read("HELLO1.RIP"), expected_rip("T", "Hello\r\n"));
  EXPECT_EQ(attributes_of(dir.path(), "HELLO1.RIP"), before);
  EXPECT_NE(inode_of(dir.path() / "HELLO1.RIP"), old_inode) << "not replaced whole";
  EXPECT_EQ(names_in(dir.path()),
            (std::set<std::string>{"HELLO1.BBS", "HELLO1.RIP", "TESSAREL.CFG"}));
}

// A new RIP file gets from its directory's default access control list what any new file there
// gets.
TEST(ReplacementEndToEnd, ANewFileTakesTheDirectorysDefaultAccessControlList) {
  if (!have("setfacl")) GTEST_SKIP() << "acl is not installed";
  const TempDir dir;
  dir.write("TESSAREL.CFG", "art/\r\nT\r\n");
  dir.write("art/HELLO1.BBS", "Hello\r\n");
  ASSERT_TRUE(run_command(dir.path(), "setfacl -d -m u:nobody:rw,g::r,o::- art"));
  ASSERT_TRUE(run_command(dir.path(), ": >art/REFERENCE"));  // made as a shell makes a file

  const auto run = run_tessarel({"HELLO1.BBS"}, {.directory = dir.path()});

  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  const std::string reference = attributes_of(dir.path() / "art", "REFERENCE");
  EXPECT_NE(reference.find("user:nobody:rw-"), std::string::npos) << reference;
  EXPECT_EQ(attributes_of(dir.path() / "art", "HELLO1.RIP"), reference);
}

// A file system mounted for the test, unmounted with it.
class Mounted {
 public:
  Mounted(const fs::path& point, const std::string& command) : point_(point) {
    fs::create_directories(point);
    mounted_ = std::system((command + " >/dev/null 2>&1").c_str()) == 0;
  }
  Mounted(const Mounted&) = delete;
  Mounted& operator=(const Mounted&) = delete;
  ~Mounted() {
    if (mounted_) ::umount2(point_.c_str(), MNT_DETACH);
  }
  [[nodiscard]] bool mounted() const { return mounted_; }

 private:
  fs::path point_;
  bool mounted_ = false;
};

// A FUSE mount of a directory, with bindfs's options: a file system without unnamed files.
std::string fuse_unavailable() {
  if (::geteuid() != 0) return "mounting needs root";
  if (::access("/dev/fuse", R_OK | W_OK) != 0) return "/dev/fuse is missing";
  if (!have("bindfs")) return "bindfs is not installed";
  return {};
}

// The named temporary beside HELLO1.RIP in a directory, or an empty path.
fs::path temporary_in(const fs::path& directory) {
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().filename().string().starts_with(".HELLO1.RIP.new-")) return entry.path();
  }
  return {};
}

// Without O_TMPFILE the temporary has a name from the start; until it has the old file's owner
// and mode, held here at the call that gives them, only this user may open it.
TEST(ReplacementEndToEnd, ANamedTemporaryIsNeverOpenToMoreThanTheOldFile) {
  if (const std::string why = fuse_unavailable(); !why.empty()) GTEST_SKIP() << why;
  if (!have("strace")) GTEST_SKIP() << "strace is not installed";
  const TempDir dir;
  dir.write("TESSAREL.CFG", "mnt/\r\nT\r\n");
  dir.write("src/HELLO1.BBS", "Hello\r\n");
  const fs::path old_rip = dir.write("src/HELLO1.RIP", kOldRip);
  ASSERT_EQ(::chmod(old_rip.c_str(), 0600), 0);
  const Mounted fuse(dir.path() / "mnt", "bindfs '" + (dir.path() / "src").string() + "' '" +
                                             (dir.path() / "mnt").string() + "'");
  if (!fuse.mounted()) GTEST_SKIP() << "bindfs could not mount here";

  auto running =
      start_tessarel({"HELLO1.BBS"}, {.directory = dir.path(),
                                      .wrapper = {"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                                  "inject=fchown:delay_enter=2000000", "--"}});
  fs::path temporary;
  ASSERT_TRUE(eventually(*running, [&] {
    return !(temporary = temporary_in(dir.path() / "src")).empty();
  })) << "no named temporary was made";
  struct stat status {};
  ASSERT_EQ(::stat(temporary.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600U) << "others could open the temporary";
  const auto run = running->wait(std::chrono::seconds(20));

  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(dir.read("src/HELLO1.RIP"), expected_rip("T", "Hello\r\n"));
  ASSERT_EQ(::stat(old_rip.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600U);
  EXPECT_EQ(names_in(dir.path() / "src"), (std::set<std::string>{"HELLO1.BBS", "HELLO1.RIP"}));
}

// A file system that refuses to change a file's mode: the new file could not have the old one's,
// so the old one is rewritten in place.
TEST(ReplacementEndToEnd, AFileSystemRefusingChmodHasTheRipFileRewrittenInPlace) {
  if (const std::string why = fuse_unavailable(); !why.empty()) GTEST_SKIP() << why;
  const TempDir dir;
  dir.write("TESSAREL.CFG", "mnt/\r\nT\r\n");
  dir.write("src/HELLO1.BBS", "Hello\r\n");
  const fs::path old_rip = dir.write("src/HELLO1.RIP", kOldRip);
  const ino_t old_inode = inode_of(old_rip);
  const Mounted fuse(dir.path() / "mnt", "bindfs --chmod-deny --chown-deny '" +
                                             (dir.path() / "src").string() + "' '" +
                                             (dir.path() / "mnt").string() + "'");
  if (!fuse.mounted()) GTEST_SKIP() << "bindfs could not mount here";

  const auto run = run_tessarel({"HELLO1.BBS"}, {.directory = dir.path()});

  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(dir.read("src/HELLO1.RIP"), expected_rip("T", "Hello\r\n"));
  EXPECT_EQ(inode_of(old_rip), old_inode);
  EXPECT_EQ(names_in(dir.path() / "src"), (std::set<std::string>{"HELLO1.BBS", "HELLO1.RIP"}));
}

// An ext2 file system with its inodes used up: no temporary can be made, and the RIP file, which
// may be written, is rewritten in place.
TEST(ReplacementEndToEnd, NoInodeLeftHasTheRipFileRewrittenInPlace) {
  if (::geteuid() != 0 || !have("mkfs.ext2")) GTEST_SKIP() << "needs root and e2fsprogs";
  const TempDir dir;
  dir.write("TESSAREL.CFG", "img/\r\nT\r\n");
  const fs::path image = dir.path() / "ext2.img";
  ASSERT_TRUE(run_command(dir.path(), "truncate -s 2M ext2.img && mkfs.ext2 -q -N 16 ext2.img"));
  const Mounted ext2(dir.path() / "img", "mount -o loop '" + image.string() + "' '" +
                                             (dir.path() / "img").string() + "'");
  if (!ext2.mounted()) GTEST_SKIP() << "no loop device could be mounted here";
  dir.write("img/HELLO1.BBS", "Hello\r\n");
  const fs::path old_rip = dir.write("img/HELLO1.RIP", kOldRip);
  const ino_t old_inode = inode_of(old_rip);
  for (int i = 0; i < 100; ++i) {  // every inode left
    const fs::path filler = dir.path() / "img" / fs::path(std::to_string(i));
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) break;
    ::close(fd);
  }
  ASSERT_LT(::open((dir.path() / "img" / "ONE.MORE").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644),
            0);
  ASSERT_EQ(errno, ENOSPC);

  const auto run = run_tessarel({"HELLO1.BBS"}, {.directory = dir.path()});

  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(dir.read("img/HELLO1.RIP"), expected_rip("T", "Hello\r\n"));
  EXPECT_EQ(inode_of(old_rip), old_inode);
}

// A sticky directory lets nobody but a file's owner (or the directory's) rename over the file;
// an ordinary user who may write someone else's RIP file there has it rewritten in place.
TEST(ReplacementEndToEnd, ASharedStickyDirectoryHasAnotherUsersRipFileRewrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("HELLO1.BBS", "Hello\r\n");
  const fs::path rip = dir.write("HELLO1.RIP", kOldRip);
  ASSERT_EQ(::chmod(rip.c_str(), 0666), 0);  // root's, which the user may write
  const testing::BinaryOptions options = testing::as_ordinary_user(dir);
  fs::permissions(dir.path(), fs::perms::all | fs::perms::sticky_bit);
  const ino_t old_inode = inode_of(rip);

  const auto run = run_tessarel({"HELLO1.BBS"}, options);

  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(dir.read("HELLO1.RIP"), expected_rip("T", "Hello\r\n"));
  EXPECT_EQ(inode_of(rip), old_inode);
  EXPECT_EQ(names_in(dir.path()),
            (std::set<std::string>{"HELLO1.BBS", "HELLO1.RIP", "TESSAREL.CFG", "tessarel"}));
}

// A FIFO as the display file carries a file's bytes: its RIP file is the one the same bytes in a
// regular file give.
class FifoAsDisplayFile : public ::testing::TestWithParam<std::string> {};

TEST_P(FifoAsDisplayFile, GivesTheRipFileOfTheSameBytesInAFile) {
  const std::string& bytes = GetParam();
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("FILE.BBS", bytes);
  ASSERT_EQ(run_tessarel({"FILE.BBS"}, {.directory = dir.path()}).exit_status, 0);
  const fs::path fifo = dir.path() / "PIPE.BBS";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  auto running = start_tessarel({"PIPE.BBS"}, {.directory = dir.path()});
  int writer = -1;
  ASSERT_TRUE(eventually(*running, [&] {
    writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    return writer >= 0;
  })) << "the run never opened the FIFO";
  ASSERT_EQ(::write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(writer);
  const auto run = running->wait(std::chrono::seconds(20));

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(dir.read("PIPE.RIP"), dir.read("FILE.RIP"));
}

INSTANTIATE_TEST_SUITE_P(Bytes, FifoAsDisplayFile,
                         ::testing::Values("one\r\ntwo\r\n", std::string("ab\r\n\x1aSAUCE\r\n"),
                                           "lone\rline feed\ninside\r\nlast"),
                         [](const auto& test) { return "Case" + std::to_string(test.index); });

// A socket cannot be opened as a file: the run says so at the open, and makes no RIP file.
TEST(ReplacementEndToEnd, ASocketAsTheDisplayFileIsRefusedAtTheOpen) {
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listening, 0);
  const std::unique_ptr<const int, void (*)(const int*)> closed_at_the_end(
      &listening, [](const int* socket) { ::close(*socket); });
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (dir.path() / "SOCK.BBS").string();
  ASSERT_LT(path.size(), sizeof(address.sun_path));
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(::listen(listening, 1), 0);

  const auto run = run_tessarel({"SOCK.BBS"}, {.directory = dir.path()});

  EXPECT_EQ(run.standard_error,
            "Error 75 at pgm-ctr: 330\n"
            "tessarel: SOCK.BBS: a socket or a missing device, no file (opening the display "
            "file)\n");
  EXPECT_EQ(run.exit_status, 75);
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"SOCK.BBS", "TESSAREL.CFG"}));
}

// Started with descriptors 0, 1 and 2 closed, the run must not hand their numbers to its files,
// where what is meant for standard error (a report) would go into them: they are /dev/null,
// and the display file, a FIFO here, is open under another number.
TEST(ReplacementEndToEnd, ClosedStandardDescriptorsAreNoFileOfTheRun) {
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  const fs::path fifo = dir.path() / "FIFO.BBS";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  auto running = start_tessarel(
      {"FIFO.BBS"},
      {.directory = dir.path(), .wrapper = {"sh", "-c", "exec \"$0\" \"$@\" <&- >&- 2>&-"}});
  int writer = -1;
  ASSERT_TRUE(eventually(*running, [&] {
    writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    return writer >= 0;
  })) << "the run never opened the display file";
  ASSERT_TRUE(eventually(*running, [&] { return testing::holds_open(running->pid(), fifo); }));
  const std::string fds = "/proc/" + std::to_string(running->pid()) + "/fd/";
  for (const char* fd : {"0", "1", "2"}) {
    std::error_code error;
    EXPECT_EQ(fs::read_symlink(fds + fd, error), "/dev/null") << "descriptor " << fd;
  }
  ASSERT_EQ(::write(writer, "one\r\n", 5), 5);
  ::close(writer);
  const auto run = running->wait(std::chrono::seconds(20));
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(dir.read("FIFO.RIP"), expected_rip("T", "one\r\n"));
}

// An answer that cannot be written is no answer.
TEST(ReplacementEndToEnd, AHelpThatCannotBeWrittenIsAFailure) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const TempDir dir;
  for (const char* option : {"--help", "--version"}) {
    const auto run = run_tessarel(
        {option},
        {.directory = dir.path(), .wrapper = {"sh", "-c", "exec \"$0\" \"$@\" >/dev/full"}});
    EXPECT_EQ(run.exit_status, 1) << option;
    EXPECT_EQ(run.standard_error, "tessarel: write error: No space left on device\n") << option;
  }
}

}  // namespace
}  // namespace tessarel
