#pragma once

// What every file system must do, as the text-file layer relies on it: one typed test suite, run
// against each platform's file system on real files and against the in-memory double the sweeps
// use, so that what the sweeps find with the double holds for the real ones.
//
// A subject is a type that owns one file system and a directory of its own for a test's files:
//   platform::FileSystem& files();
//   std::string path(const std::string& name) const;  // the name in the test's directory
//   std::string directory() const;                    // that directory
//   void seed(const std::string& name, const std::string& bytes);  // set up, not through files()
//   void add_directory(const std::string& name);
//   std::string content(const std::string& name) const;          // read back, not through files()
//   std::vector<std::string> names() const;                      // the directory's names, sorted
// Instantiate with INSTANTIATE_TYPED_TEST_SUITE_P(Name, FileSystemContract, Subject).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error_numbers.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"
#include "textfile/platform_errors.h"

namespace tessarel::testing {

// The part of a subject on real files: a fresh directory, set up and read without the file system
// under test. Paths are joined as bytes: a std::filesystem::path would read a name in the ANSI
// code page on Windows.
class RealDirectory {
 public:
  [[nodiscard]] std::string directory() const { return directory_.path().string(); }
  [[nodiscard]] std::string path(const std::string& name) const { return directory() + "/" + name; }
  void seed(const std::string& name, const std::string& bytes) { directory_.write(name, bytes); }
  void add_directory(const std::string& name) {
    std::filesystem::create_directory(directory_.path() / name);
  }
  [[nodiscard]] std::string content(const std::string& name) const { return directory_.read(name); }
  [[nodiscard]] std::vector<std::string> names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  TempDir directory_;
};

template <typename Subject>
class FileSystemContract : public ::testing::Test {
 protected:
  platform::FileSystem& files() { return subject.files(); }

  // Opens a file, failing the test when it cannot.
  platform::Handle open(const std::string& name, platform::Access access) {
    const auto opened = files().open(subject.path(name), access);
    EXPECT_EQ(opened.error, 0) << name;
    return opened.value;
  }

  // What read_at gives at this offset, up to `length` bytes.
  std::string read_at(platform::Handle handle, std::uint64_t offset, std::size_t length) {
    std::string buffer(length, '\0');
    const auto read = files().read_at(handle, offset, buffer);
    EXPECT_EQ(read.error, 0) << "at " << offset;
    buffer.resize(read.value);
    return buffer;
  }

  void write(platform::Handle handle, std::string_view bytes) {
    const auto written = files().write(handle, bytes);
    EXPECT_EQ(written.error, 0);
    EXPECT_EQ(written.value, bytes.size());
  }

  // Writes a temporary beside `name` and commits it as the file system's users do: synced, given
  // a name when it has none, closed, renamed over the file.
  void commit_temporary(const std::string& name, std::string_view bytes) {
    const auto temporary = files().create_temporary(subject.path(name));
    ASSERT_EQ(temporary.error, 0);
    write(temporary.value.handle, bytes);
    EXPECT_EQ(files().sync(temporary.value.handle), 0);
    std::string temporary_path = temporary.value.path;
    if (temporary_path.empty()) {
      const auto linked = files().link_temporary(temporary.value.handle, subject.path(name));
      ASSERT_EQ(linked.error, 0);
      temporary_path = linked.value;
    }
    EXPECT_EQ(content(name), "old") << "the file is as it was until the rename";
    EXPECT_EQ(files().close(temporary.value.handle), 0);
    EXPECT_EQ(files().rename(temporary_path, subject.path(name)), 0);
  }

  std::string content(const std::string& name) const { return subject.content(name); }

  Subject subject;
};

TYPED_TEST_SUITE_P(FileSystemContract);

TYPED_TEST_P(FileSystemContract, OpensWhatExistsAndSaysWhatDoesNot) {
  this->subject.seed("HELLO.TXT", "hi");
  auto& files = this->files();
  for (const platform::Access access : {platform::Access::read, platform::Access::write}) {
    const platform::Handle handle = this->open("HELLO.TXT", access);
    EXPECT_EQ(files.close(handle), 0);
  }
  EXPECT_EQ(files.probe(this->subject.path("HELLO.TXT")), 0);
  EXPECT_EQ(files.open(this->subject.path("NOPE.TXT"), platform::Access::read).error, ENOENT);
  EXPECT_EQ(files.probe(this->subject.path("NOPE.TXT")), ENOENT);
  EXPECT_EQ(files.status(this->subject.path("NOPE.TXT")).error, ENOENT);
  EXPECT_EQ(this->content("HELLO.TXT"), "hi") << "opening for writing changes nothing";
}

TYPED_TEST_P(FileSystemContract, ReadsAtAnyOffsetAndKeepsNoPosition) {
  this->subject.seed("DIGITS", "0123456789");
  const platform::Handle handle = this->open("DIGITS", platform::Access::read);
  EXPECT_EQ(this->read_at(handle, 4, 3), "456");
  EXPECT_EQ(this->read_at(handle, 0, 3), "012");
  EXPECT_EQ(this->read_at(handle, 8, 5), "89") << "a read at the end is short";
  EXPECT_EQ(this->read_at(handle, 10, 5), "") << "a read past the end reads nothing";
  EXPECT_EQ(this->files().close(handle), 0);
}

TYPED_TEST_P(FileSystemContract, CreatesWritesAndCuts) {
  auto& files = this->files();
  EXPECT_EQ(files.create(this->subject.path("NEW.TXT")), 0);
  EXPECT_EQ(this->content("NEW.TXT"), "");
  const platform::Handle handle = this->open("NEW.TXT", platform::Access::write);
  this->write(handle, "hello world");
  EXPECT_EQ(files.truncate(handle, 5), 0);
  EXPECT_EQ(files.close(handle), 0);
  EXPECT_EQ(this->content("NEW.TXT"), "hello");
}

TYPED_TEST_P(FileSystemContract, TellsKindAndIdentity) {
  this->subject.seed("A.TXT", "a");
  this->subject.seed("B.TXT", "b");
  this->subject.add_directory("SUB");
  auto& files = this->files();
  const platform::Handle first = this->open("A.TXT", platform::Access::read);
  const platform::Handle again = this->open("A.TXT", platform::Access::read);
  const platform::Handle other = this->open("B.TXT", platform::Access::read);
  const auto a = files.describe(first);
  ASSERT_EQ(a.error, 0);
  EXPECT_EQ(a.value.kind, platform::FileKind::regular);
  EXPECT_EQ(a.value.links, 1U);
  EXPECT_EQ(files.describe(again).value.identity, a.value.identity) << "one file, two opens";
  EXPECT_NE(files.describe(other).value.identity, a.value.identity);
  const auto by_name = files.status(this->subject.path("A.TXT"));
  ASSERT_EQ(by_name.error, 0);
  EXPECT_EQ(by_name.value.kind, platform::FileKind::regular);
  EXPECT_EQ(by_name.value.identity, a.value.identity) << "status tells what describe tells";
  EXPECT_EQ(files.status(this->subject.path("SUB")).value.kind, platform::FileKind::directory);
  EXPECT_EQ(files.status(".").value.kind, platform::FileKind::directory) << "the working directory";
  for (const platform::Handle handle : {first, again, other}) EXPECT_EQ(files.close(handle), 0);
}

TYPED_TEST_P(FileSystemContract, ListsNamesInTheirOwnLetterCase) {
  this->subject.seed("Mixed.Case", "");
  this->subject.seed("UPPER.TXT", "");
  this->subject.add_directory("sub");
  auto listed = this->files().list_directory(this->subject.directory());
  ASSERT_EQ(listed.error, 0);
  std::sort(listed.value.begin(), listed.value.end());
  EXPECT_EQ(listed.value, (std::vector<std::string>{"Mixed.Case", "UPPER.TXT", "sub"}));
  // A directory that is not there: not found (ENOENT), or on Windows its path not found (ENOTDIR).
  EXPECT_THAT(this->files().list_directory(this->subject.path("NODIR")).error,
              ::testing::AnyOf(ENOENT, ENOTDIR));
}

TYPED_TEST_P(FileSystemContract, ATemporaryReplacesTheFileWholeAtItsCommit) {
  this->subject.seed("HELLO.RIP", "old");
  this->commit_temporary("HELLO.RIP", "new\r\n");
  EXPECT_EQ(this->content("HELLO.RIP"), "new\r\n");
  EXPECT_EQ(this->subject.names(), std::vector<std::string>{"HELLO.RIP"}) << "nothing beside it";
}

TYPED_TEST_P(FileSystemContract, ATemporaryThrownAwayLeavesTheFileAsItWas) {
  this->subject.seed("HELLO.RIP", "old");
  auto& files = this->files();
  const auto temporary = files.create_temporary(this->subject.path("HELLO.RIP"));
  ASSERT_EQ(temporary.error, 0);
  this->write(temporary.value.handle, "half");
  EXPECT_EQ(files.close(temporary.value.handle), 0);
  if (!temporary.value.path.empty()) {
    EXPECT_EQ(files.remove(temporary.value.path), 0);
  }
  EXPECT_EQ(this->content("HELLO.RIP"), "old");
  EXPECT_EQ(this->subject.names(), std::vector<std::string>{"HELLO.RIP"});
}

// Each failure the layer above tells apart comes as the errno that gives its run-time error.
TYPED_TEST_P(FileSystemContract, FailuresComeAsTheirErrno) {
  this->subject.seed("FILE", "x");
  this->subject.add_directory("DIR");
  auto& files = this->files();
  const auto number_of = [](int error) { return textfile::run_time_error_for_errno(error); };
  EXPECT_EQ(number_of(files.open(this->subject.path("NOPE"), platform::Access::write).error),
            errors::kFileNotFound);
  EXPECT_EQ(number_of(files.open(this->subject.path("DIR"), platform::Access::write).error),
            errors::kPathFileAccessError)
      << "a directory is no file to write";
  EXPECT_EQ(number_of(files.remove(this->subject.path("NOPE"))), errors::kFileNotFound);
  EXPECT_EQ(number_of(files.rename(this->subject.path("NOPE"), this->subject.path("FILE"))),
            errors::kFileNotFound);
  EXPECT_EQ(files.create(this->subject.path("FILE")), EEXIST) << "create makes only new files";
  EXPECT_NE(files.create_temporary(this->subject.path("NODIR/HELLO.RIP")).error, 0)
      << "no temporary in a directory that does not exist";
  EXPECT_EQ(this->content("FILE"), "x");
}

REGISTER_TYPED_TEST_SUITE_P(FileSystemContract, OpensWhatExistsAndSaysWhatDoesNot,
                            ReadsAtAnyOffsetAndKeepsNoPosition, CreatesWritesAndCuts,
                            TellsKindAndIdentity, ListsNamesInTheirOwnLetterCase,
                            ATemporaryReplacesTheFileWholeAtItsCommit,
                            ATemporaryThrownAwayLeavesTheFileAsItWas, FailuresComeAsTheirErrno);

}  // namespace tessarel::testing
