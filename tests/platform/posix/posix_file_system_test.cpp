#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_conventions.h"
#include "platform/posix/posix_signals.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "textfile/platform_errors.h"

namespace tessarel::platform {
namespace {

namespace fs = std::filesystem;
using testing::names_in;
using testing::TempDir;

// The system's calls as a signal may meet them: every call is interrupted before it does anything
// on its first attempt, every other write is cut short after one byte, and every close is
// interrupted after it has released the descriptor, as Linux does.
class InterruptingCalls final : public SystemCalls {
 public:
  [[nodiscard]] int interrupted(const std::string& call) const {
    const auto found = interrupted_.find(call);
    return found == interrupted_.end() ? 0 : found->second;
  }

  int open(const char* path, int flags, mode_t mode) noexcept override {
    return interrupt("open") ? -1 : SystemCalls::open(path, flags, mode);
  }
  int close(int fd) noexcept override {
    if (SystemCalls::close(fd) != 0) return -1;
    ++interrupted_["close"];
    errno = EINTR;
    return -1;
  }
  int fstat(int fd, struct stat* status) noexcept override {
    return interrupt("fstat") ? -1 : SystemCalls::fstat(fd, status);
  }
  int stat(const char* path, struct stat* status) noexcept override {
    return interrupt("stat") ? -1 : SystemCalls::stat(path, status);
  }
  ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset) noexcept override {
    return interrupt("pread") ? -1 : SystemCalls::pread(fd, buffer, size, offset);
  }
  ssize_t read(int fd, void* buffer, std::size_t size) noexcept override {
    return interrupt("read") ? -1 : SystemCalls::read(fd, buffer, size);
  }
  ssize_t write(int fd, const void* bytes, std::size_t size) noexcept override {
    if (interrupt("write")) return -1;
    if (cut_next_write_ && size > 1) {
      cut_next_write_ = false;
      ++cut_writes;
      return SystemCalls::write(fd, bytes, 1);
    }
    cut_next_write_ = true;
    return SystemCalls::write(fd, bytes, size);
  }
  int ftruncate(int fd, off_t length) noexcept override {
    return interrupt("ftruncate") ? -1 : SystemCalls::ftruncate(fd, length);
  }
  DIR* opendir(const char* path) noexcept override {
    return interrupt("opendir") ? nullptr : SystemCalls::opendir(path);
  }
  int fchown(int fd, uid_t owner, gid_t group) noexcept override {
    return interrupt("fchown") ? -1 : SystemCalls::fchown(fd, owner, group);
  }
  int fchmod(int fd, mode_t mode) noexcept override {
    return interrupt("fchmod") ? -1 : SystemCalls::fchmod(fd, mode);
  }
  ssize_t listxattr(const char* path, char* names, std::size_t size) noexcept override {
    return interrupt("listxattr") ? -1 : SystemCalls::listxattr(path, names, size);
  }
  ssize_t getxattr(const char* path, const char* name, void* value,
                   std::size_t size) noexcept override {
    return interrupt("getxattr") ? -1 : SystemCalls::getxattr(path, name, value, size);
  }
  ssize_t fgetxattr(int fd, const char* name, void* value, std::size_t size) noexcept override {
    return interrupt("fgetxattr") ? -1 : SystemCalls::fgetxattr(fd, name, value, size);
  }
  int fsetxattr(int fd, const char* name, const void* value, std::size_t size,
                int flags) noexcept override {
    return interrupt("fsetxattr") ? -1 : SystemCalls::fsetxattr(fd, name, value, size, flags);
  }

  int cut_writes = 0;

 private:
  // Every call alternates: interrupted, then made.
  bool interrupt(const std::string& call) {
    bool& next = interrupt_next_.try_emplace(call, true).first->second;
    const bool now = next;
    next = !next;
    if (now) {
      ++interrupted_[call];
      errno = EINTR;
    }
    return now;
  }

  std::map<std::string, bool> interrupt_next_;
  std::map<std::string, int> interrupted_;
  bool cut_next_write_ = true;
};

bool descriptor_open(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

TEST(PosixFileSystem, EveryCallThatASignalInterruptsIsMadeAgain) {
  const TempDir dir;
  dir.write("IN", "hello\r\n");
  const auto path = [&](const char* name) { return (dir.path() / name).string(); };
  RawTerminals raw_terminals;
  TemporaryName temporary_name;
  InterruptingCalls calls;
  PosixFileSystem files(raw_terminals, temporary_name, calls);

  ASSERT_EQ(files.create(path("OUT")), 0);
  const auto out = files.open(path("OUT"), Access::write);
  ASSERT_EQ(out.error, 0);
  const auto described = files.describe(out.value);
  EXPECT_EQ(described.error, 0);
  EXPECT_EQ(described.value.kind, FileKind::regular);
  constexpr std::string_view kBytes = "0123456789";
  const auto written = files.write(out.value, kBytes);
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(written.value, kBytes.size()) << "the rest of a write cut short goes too";
  EXPECT_GT(calls.cut_writes, 0);
  EXPECT_EQ(files.truncate(out.value, 4), 0);
  EXPECT_EQ(files.close(out.value), 0) << "an interrupted close has closed the file";
  EXPECT_FALSE(descriptor_open(out.value));
  EXPECT_EQ(dir.read("OUT"), "0123");

  const auto in = files.open(path("IN"), Access::read);
  ASSERT_EQ(in.error, 0);
  std::array<char, 16> block{};
  const auto at_one = files.read_at(in.value, 1, block);
  EXPECT_EQ(at_one.error, 0);
  EXPECT_EQ(std::string_view(block.data(), at_one.value), "ello\r\n");
  const auto from_start = files.read(in.value, block);
  EXPECT_EQ(from_start.error, 0);
  EXPECT_EQ(std::string_view(block.data(), from_start.value), "hello\r\n");
  EXPECT_EQ(files.close(in.value), 0);
  EXPECT_FALSE(descriptor_open(in.value));

  EXPECT_EQ(files.probe(path("IN")), 0);
  EXPECT_EQ(files.probe(path("NONE")), ENOENT);
  auto listed = files.list_directory(dir.path().string());
  EXPECT_EQ(listed.error, 0);
  std::sort(listed.value.begin(), listed.value.end());
  EXPECT_EQ(listed.value, (std::vector<std::string>{"IN", "OUT"}));

  for (const char* call :
       {"open", "close", "fstat", "stat", "pread", "read", "write", "ftruncate", "opendir"}) {
    EXPECT_GT(calls.interrupted(call), 0) << call << " was never interrupted";
  }
}

// The same for the calls that give a temporary what is set on the old file.
TEST(PosixFileSystem, EveryCallThatGivesAttributesIsMadeAgainWhenInterrupted) {
  const TempDir dir;
  const std::string old = dir.write("OLD.RIP", "old").string();
  if (::setxattr(old.c_str(), "user.note", "keep", 4, 0) != 0) {
    GTEST_SKIP() << "no extended attributes on this file system";
  }
  RawTerminals raw_terminals;
  TemporaryName temporary_name;
  InterruptingCalls calls;
  PosixFileSystem files(raw_terminals, temporary_name, calls);
  const auto status = files.status(old);
  ASSERT_EQ(status.error, 0);
  const auto temporary = files.create_temporary(old);
  ASSERT_EQ(temporary.error, 0);

  EXPECT_EQ(files.take_new_file_permissions(temporary.value.handle, old), 0);
  EXPECT_EQ(files.take_attributes(temporary.value.handle, old, status.value), 0);
  std::array<char, 8> value{};
  EXPECT_EQ(::fgetxattr(temporary.value.handle, "user.note", value.data(), value.size()), 4);
  EXPECT_EQ(std::string_view(value.data(), 4), "keep");
  EXPECT_EQ(files.close(temporary.value.handle), 0);
  if (!temporary.value.path.empty()) {
    EXPECT_EQ(files.remove(temporary.value.path), 0);
  }
  for (const char* call : {"fchown", "fchmod", "listxattr", "getxattr", "fgetxattr", "fsetxattr"}) {
    EXPECT_GT(calls.interrupted(call), 0) << call << " was never interrupted";
  }
}

// Writes whose every attempt answers as a script says: a byte count, or -errno.
class ScriptedWrites final : public SystemCalls {
 public:
  explicit ScriptedWrites(std::deque<ssize_t> answers) : answers_(std::move(answers)) {}

  ssize_t write(int /*fd*/, const void* bytes, std::size_t size) noexcept override {
    if (answers_.empty()) return 0;
    const ssize_t answer = answers_.front();
    answers_.pop_front();
    if (answer < 0) {
      errno = static_cast<int>(-answer);
      return -1;
    }
    const auto count = std::min(static_cast<std::size_t>(answer), size);
    taken.append(static_cast<const char*>(bytes), count);
    return static_cast<ssize_t>(count);
  }

  std::string taken;

 private:
  std::deque<ssize_t> answers_;
};

struct WriteCase {
  const char* name;
  std::deque<ssize_t> answers;
  std::size_t written;
  int error;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class PosixWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(PosixWrite, IsShortOnlyWhenTheSystemTakesNoMore) {
  constexpr std::string_view kBytes = "0123456789";
  RawTerminals raw_terminals;
  TemporaryName temporary_name;
  ScriptedWrites calls(GetParam().answers);
  PosixFileSystem files(raw_terminals, temporary_name, calls);

  const auto result = files.write(3, kBytes);

  EXPECT_EQ(result.value, GetParam().written);
  EXPECT_EQ(result.error, GetParam().error);
  EXPECT_EQ(calls.taken, kBytes.substr(0, GetParam().written)) << "each byte goes once, in order";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PosixWrite,
    ::testing::Values(WriteCase{"AllAtOnce", {10}, 10, 0},
                      WriteCase{"CutShortBySignals", {3, -EINTR, 2, -EINTR, 5}, 10, 0},
                      WriteCase{"TakesNoneAfterPart", {4, 0}, 4, 0},
                      WriteCase{"FailsAfterPart", {6, -EPIPE}, 6, EPIPE},
                      WriteCase{"FailsAtOnce", {-EFBIG}, 0, EFBIG}),
    [](const auto& test) { return std::string(test.param.name); });

void write_all_of(Handle handle, std::string_view bytes) {
  ASSERT_EQ(::write(handle, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Both ways of making a temporary end the same: the new file under the RIP name, nothing else.
class Temporaries : public ::testing::TestWithParam<bool> {
 protected:
  Temporaries() { ::sigprocmask(SIG_SETMASK, nullptr, &mask_); }
  // The rename of a temporary keeps the ending signals blocked for the rest of the process.
  ~Temporaries() override { ::sigprocmask(SIG_SETMASK, &mask_, nullptr); }
  Temporaries(const Temporaries&) = delete;
  Temporaries& operator=(const Temporaries&) = delete;

  sigset_t mask_{};
  TempDir dir;
  RawTerminals raw_terminals;
  TemporaryName temporary_name;
  PosixFileSystem files{raw_terminals, temporary_name, system_calls(),
                        /*unnamed_temporaries=*/GetParam()};
};

TEST_P(Temporaries, ReplaceAFileWholeUnderItsName) {
  const std::string rip = (dir.path() / "HELLO1.RIP").string();
  dir.write("HELLO1.RIP", "old");
  auto temporary = files.create_temporary(rip);
  ASSERT_EQ(temporary.error, 0);
  if (GetParam()) {
    EXPECT_EQ(temporary.value.path, "") << "O_TMPFILE is there on this file system";
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"HELLO1.RIP"});
  } else {
    const std::string name = fs::path(temporary.value.path).filename().string();
    EXPECT_TRUE(name.starts_with(".HELLO1.RIP.new-")) << name;
    EXPECT_EQ(fs::path(temporary.value.path).parent_path(), dir.path());
    EXPECT_TRUE(temporary_name.holds(temporary.value.path)) << "a signal would not remove it";
  }
  write_all_of(temporary.value.handle, "new");
  EXPECT_EQ(files.sync(temporary.value.handle), 0);
  std::string path = temporary.value.path;
  if (path.empty()) {
    auto linked = files.link_temporary(temporary.value.handle, rip);
    ASSERT_EQ(linked.error, 0);
    path = linked.value;
    EXPECT_TRUE(fs::path(path).filename().string().starts_with(".HELLO1.RIP.new-")) << path;
    EXPECT_TRUE(temporary_name.holds(path));
  }
  EXPECT_EQ(dir.read("HELLO1.RIP"), "old") << "nothing happens to the old file before the rename";
  EXPECT_EQ(files.close(temporary.value.handle), 0);
  EXPECT_EQ(files.rename(path, rip), 0);
  EXPECT_FALSE(temporary_name.holds(path));
  EXPECT_EQ(dir.read("HELLO1.RIP"), "new");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"HELLO1.RIP"});
}

mode_t mode_of(Handle handle) {
  struct stat status {};
  EXPECT_EQ(::fstat(handle, &status), 0);
  return status.st_mode & 07777;
}

// Nobody but this user can open a temporary until it has the permissions it is to have: those a
// new file gets, or the old file's.
TEST_P(Temporaries, AreOnlyTheUsersUntilGivenTheirPermissions) {
  const mode_t previous = ::umask(027);
  const std::string rip = (dir.path() / "X.RIP").string();
  auto temporary = files.create_temporary(rip);
  ASSERT_EQ(temporary.error, 0);
  EXPECT_EQ(mode_of(temporary.value.handle), 0600U);
  EXPECT_EQ(files.take_new_file_permissions(temporary.value.handle, rip), 0);
  ::umask(previous);
  EXPECT_EQ(mode_of(temporary.value.handle), 0640U);

  const std::string old = dir.write("OLD.RIP", "old").string();
  HandleInfo from;
  from.permissions = 0604;
  from.owner = ::geteuid();
  from.group = ::getegid();
  EXPECT_EQ(files.take_attributes(temporary.value.handle, old, from), 0);
  EXPECT_EQ(mode_of(temporary.value.handle), 0604U);
  EXPECT_EQ(files.close(temporary.value.handle), 0);
  if (!temporary.value.path.empty()) {
    EXPECT_EQ(files.remove(temporary.value.path), 0);
  }
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"OLD.RIP"});
}

TEST_P(Temporaries, AreNotMadeInAMissingDirectory) {
  const auto temporary = files.create_temporary((dir.path() / "gone" / "X.RIP").string());
  EXPECT_EQ(temporary.error, ENOENT);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Temporaries, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Unnamed" : "Named"; });

// The system's calls, but an open for an unnamed file and every fsync refused with this errno.
class RefusingCalls final : public SystemCalls {
 public:
  explicit RefusingCalls(int error) : error_(error) {}

  int open(const char* path, int flags, mode_t mode) noexcept override {
    if ((flags & O_TMPFILE) == O_TMPFILE) return refuse();
    return SystemCalls::open(path, flags, mode);
  }
  int fsync(int /*fd*/) noexcept override { return refuse(); }

 private:
  int refuse() const noexcept {
    errno = error_;
    return -1;
  }

  int error_;
};

// A file system without unnamed files says so in one of three ways, and a named temporary is made
// instead; any other refusal is the directory's own and ends the making.
struct UnnamedRefusal {
  const char* name;
  int error;
  bool named_instead;
};

void PrintTo(const UnnamedRefusal& c, std::ostream* out) { *out << c.name; }

class UnnamedTemporaryRefused : public ::testing::TestWithParam<UnnamedRefusal> {};

TEST_P(UnnamedTemporaryRefused, GivesANamedOneOnlyWhereTheFileSystemHasNoUnnamedFiles) {
  const UnnamedRefusal& c = GetParam();
  const TempDir dir;
  RawTerminals raw_terminals;
  TemporaryName temporary_name;
  RefusingCalls calls(c.error);
  PosixFileSystem files(raw_terminals, temporary_name, calls, /*unnamed_temporaries=*/true);

  const auto temporary = files.create_temporary((dir.path() / "X.RIP").string());

  if (!c.named_instead) {
    EXPECT_EQ(temporary.error, c.error);
    EXPECT_TRUE(fs::is_empty(dir.path()));
    return;
  }
  ASSERT_EQ(temporary.error, 0);
  EXPECT_TRUE(fs::path(temporary.value.path).filename().string().starts_with(".X.RIP.new-"))
      << temporary.value.path;
  EXPECT_TRUE(temporary_name.holds(temporary.value.path));
  EXPECT_EQ(files.close(temporary.value.handle), 0);
  EXPECT_EQ(files.remove(temporary.value.path), 0);
}

INSTANTIATE_TEST_SUITE_P(Errors, UnnamedTemporaryRefused,
                         ::testing::Values(UnnamedRefusal{"NotSupported", EOPNOTSUPP, true},
                                           UnnamedRefusal{"TakenForADirectory", EISDIR, true},
                                           UnnamedRefusal{"UnknownFlag", EINVAL, true},
                                           UnnamedRefusal{"NoPermission", EACCES, false},
                                           UnnamedRefusal{"NoSpace", ENOSPC, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// An fsync that fails is the sync's failure: the replacement must not go on as if the bytes were
// on the disk.
TEST(PosixFileSystem, AFailedFsyncIsTheSyncsFailure) {
  const TempDir dir;
  dir.write("OUT", "bytes");
  RawTerminals raw_terminals;
  TemporaryName temporary_name;
  RefusingCalls calls(EIO);
  PosixFileSystem files(raw_terminals, temporary_name, calls);
  const auto out = files.open((dir.path() / "OUT").string(), Access::write);
  ASSERT_EQ(out.error, 0);
  EXPECT_EQ(files.sync(out.value), EIO);
  EXPECT_EQ(files.close(out.value), 0);
}

TEST(PosixFileSystem, FollowLinksLeadsWhereTheLastComponentPoints) {
  const TempDir dir;
  RawTerminals raw_terminals;
  TemporaryName temporary_name;
  PosixFileSystem files(raw_terminals, temporary_name);
  fs::create_directory(dir.path() / "art");
  fs::create_symlink("art/LINK.RIP", dir.path() / "HELLO1.RIP");
  fs::create_symlink("REAL.RIP", dir.path() / "art" / "LINK.RIP");  // read from art/
  fs::create_symlink("LOOP.RIP", dir.path() / "LOOP.RIP");
  const std::string base = dir.path().string() + "/";

  EXPECT_EQ(files.follow_links(base + "HELLO1.RIP").value, base + "art/REAL.RIP");
  EXPECT_EQ(files.follow_links(base + "PLAIN.RIP").value, base + "PLAIN.RIP") << "no such name";
  EXPECT_EQ(files.follow_links(base + "art").value, base + "art") << "no link";
  EXPECT_EQ(files.follow_links(base + "LOOP.RIP").error, ELOOP);
}

// A termination signal while a named temporary exists removes it, then ends the process by that
// signal. The process is a child of the test, so that the signal ends only the child.
TEST(PosixFileSystem, ATerminationSignalRemovesANamedTemporary) {
  const TempDir dir;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RawTerminals raw_terminals;
    TemporaryName temporary_name;
    PosixFileSystem files(raw_terminals, temporary_name, system_calls(),
                          /*unnamed_temporaries=*/false);
    PosixSignals signals(nullptr, &raw_terminals, &temporary_name);
    signals.take_over();
    const auto temporary = files.create_temporary((dir.path() / "HELLO1.RIP").string());
    if (temporary.error != 0 || !fs::exists(temporary.value.path)) ::_exit(1);
    ::raise(SIGTERM);
    ::_exit(2);  // the signal did not end the process
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(fs::is_empty(dir.path())) << "the temporary was left";
}

// The system's calls, with a termination signal sent to the process at one of them: at the rename
// itself (it comes while the new file takes the RIP name) or when the pending signals are looked
// at just before it (it came before the rename).
class SignalAtCall final : public SystemCalls {
 public:
  explicit SignalAtCall(std::string_view call) : call_(call) {}
  int rename(const char* from, const char* to) noexcept override {
    if (call_ == "rename") ::raise(SIGTERM);
    return SystemCalls::rename(from, to);
  }
  int sigpending(sigset_t* pending) noexcept override {
    if (call_ == "sigpending") ::raise(SIGTERM);
    return SystemCalls::sigpending(pending);
  }

 private:
  std::string_view call_;
};

// In a child process, with the run's signal handlers: a RIP file replaced through a temporary
// while SIGTERM comes at `call`; the child gives its handlers back, as the orderly end does, and
// exits with 0 once the rename has returned 0.
int replace_with_signal_at(const TempDir& dir, std::string_view call) {
  const pid_t child = ::fork();
  if (child == 0) {
    RawTerminals raw_terminals;
    TemporaryName temporary_name;
    SignalAtCall calls(call);
    PosixFileSystem files(raw_terminals, temporary_name, calls, /*unnamed_temporaries=*/false);
    PosixSignals signals(nullptr, &raw_terminals, &temporary_name);
    signals.take_over();
    const std::string rip = (dir.path() / "HELLO1.RIP").string();
    const auto temporary = files.create_temporary(rip);
    if (temporary.error != 0) ::_exit(1);
    write_all_of(temporary.value.handle, "new");
    if (files.close(temporary.value.handle) != 0) ::_exit(1);
    const int renamed = files.rename(temporary.value.path, rip);
    signals.give_back();
    ::_exit(renamed == 0 ? 0 : 3);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(PosixFileSystem, ASignalWhileTheTemporaryTakesTheNameEndsNothing) {
  const TempDir dir;
  dir.write("HELLO1.RIP", "old");
  EXPECT_EQ(replace_with_signal_at(dir, "rename"), 0) << "the run was ended with the new file";
  EXPECT_EQ(dir.read("HELLO1.RIP"), "new");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"HELLO1.RIP"});
}

TEST(PosixFileSystem, ASignalThatCameBeforeTheRenameEndsTheRunWithTheOldFile) {
  const TempDir dir;
  dir.write("HELLO1.RIP", "old");
  EXPECT_EQ(replace_with_signal_at(dir, "sigpending"), 128 + SIGTERM);
  EXPECT_EQ(dir.read("HELLO1.RIP"), "old");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"HELLO1.RIP"}) << "the temporary was left";
}

// A write refused for a spent quota fails as one refused for want of space: the user's share of
// the disk is full.
TEST(PosixFileSystem, ASpentQuotaIsAFullDisk) {
  for (const int error : {ENOSPC, EFBIG, EDQUOT}) {
    EXPECT_EQ(testing::error_of([&] { textfile::raise_write_error(error, false); }), 61) << error;
    EXPECT_EQ(testing::error_of([&] { textfile::raise_write_error(error, true); }), 57) << error;
  }
  EXPECT_EQ(testing::error_of([] { textfile::raise_write_error(EIO, false); }), 72);
  EXPECT_EQ(path_separators(), "/");
  EXPECT_EQ(own_failure_in_words(EDQUOT), "disk quota reached");
  EXPECT_EQ(own_failure_in_words(ENOSPC), "") << "the shared table has the shared errno values";
}

}  // namespace
}  // namespace tessarel::platform
