#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "platform/posix_signals.h"
#include "support/temp_dir.h"

namespace tessarel::platform {
namespace {

namespace fs = std::filesystem;

std::set<std::string> names_in(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

void write_all_of(Handle handle, std::string_view bytes) {
  ASSERT_EQ(::write(handle, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Both ways of making a temporary end the same: the new file under the RIP name, nothing else.
class Temporaries : public ::testing::TestWithParam<bool> {
 protected:
  testing::TempDir dir;
  RawTerminals raw_terminals;
  TemporaryName temporary_name;
  PosixFileSystem files{raw_terminals, temporary_name, /*unnamed_temporaries=*/GetParam()};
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

TEST_P(Temporaries, GetTheUmasksPermissionsOrThoseTheyAreGiven) {
  const mode_t previous = ::umask(027);
  auto temporary = files.create_temporary((dir.path() / "X.RIP").string());
  ::umask(previous);
  ASSERT_EQ(temporary.error, 0);
  struct stat status {};
  ASSERT_EQ(::fstat(temporary.value.handle, &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640U);

  HandleInfo old;
  old.permissions = 0604;
  old.owner = ::geteuid();
  old.group = ::getegid();
  EXPECT_EQ(files.take_attributes(temporary.value.handle, old), 0);
  ASSERT_EQ(::fstat(temporary.value.handle, &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604U);
  EXPECT_EQ(files.close(temporary.value.handle), 0);
  if (!temporary.value.path.empty()) {
    EXPECT_EQ(files.remove(temporary.value.path), 0);
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_P(Temporaries, AreNotMadeInAMissingDirectory) {
  const auto temporary = files.create_temporary((dir.path() / "gone" / "X.RIP").string());
  EXPECT_EQ(temporary.error, ENOENT);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Temporaries, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Unnamed" : "Named"; });

TEST(PosixFileSystem, FollowLinksLeadsWhereTheLastComponentPoints) {
  const testing::TempDir dir;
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
  const testing::TempDir dir;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RawTerminals raw_terminals;
    TemporaryName temporary_name;
    PosixFileSystem files(raw_terminals, temporary_name, /*unnamed_temporaries=*/false);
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

}  // namespace
}  // namespace tessarel::platform
