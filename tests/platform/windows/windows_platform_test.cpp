// The Windows platform's parts on the system they run on (wine in CI): real files in a temporary
// directory, the error table from Win32 codes to run-time errors, the machine's facts.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "errors/error_numbers.h"
#include "errors/run_time_error.h"
#include "platform/file_conventions.h"
#include "platform/windows/windows_file_errors.h"
#include "platform/windows/windows_file_system.h"
#include "platform/windows/windows_machine.h"
#include "platform/windows/windows_text.h"
#include "process/start_up.h"
#include "support/temp_dir.h"
#include "textfile/platform_errors.h"

namespace tessarel::platform {
namespace {

using testing::TempDir;

struct Win32Case {
  DWORD code;
  int run_time_error;
};

// The DOS codes as the system reports them, each with the number a DOS run gave for it.
TEST(WindowsErrors, Win32CodesGiveTheirDosRunTimeErrors) {
  const std::vector<Win32Case> cases = {
      {ERROR_SUCCESS, errors::kFileError},
      {ERROR_FILE_NOT_FOUND, errors::kFileNotFound},
      {ERROR_PATH_NOT_FOUND, errors::kPathNotFound},
      {ERROR_TOO_MANY_OPEN_FILES, errors::kTooManyFiles},
      {ERROR_ACCESS_DENIED, errors::kPathFileAccessError},
      {ERROR_INVALID_HANDLE, errors::kFileError},
      {ERROR_NOT_ENOUGH_MEMORY, errors::kOutOfMemory},
      {ERROR_INVALID_DATA, errors::kFileError},
      {ERROR_NO_MORE_FILES, errors::kFileNotFound},
      {ERROR_WRITE_PROTECT, errors::kPermissionDenied},
      {ERROR_CRC, errors::kDiskMediaError},
      {ERROR_SECTOR_NOT_FOUND, errors::kDiskMediaError},
      {ERROR_WRITE_FAULT, errors::kDiskMediaError},
      {ERROR_READ_FAULT, errors::kDiskMediaError},
      {ERROR_SHARING_VIOLATION, errors::kPermissionDenied},
      {ERROR_LOCK_VIOLATION, errors::kPermissionDenied},
      {ERROR_INVALID_FUNCTION, errors::kPathFileAccessError},
      {ERROR_BAD_NETPATH, errors::kPathFileAccessError},
  };
  for (const Win32Case& test : cases) {
    EXPECT_EQ(textfile::run_time_error_for_errno(errno_for_win32_error(test.code)),
              test.run_time_error)
        << "Win32 code " << test.code;
  }
}

TEST(WindowsErrors, AFullDiskIsAShortWrite) {
  for (const DWORD code : {ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL}) {
    try {
      textfile::raise_write_error(errno_for_win32_error(code), /*character_device=*/false);
      ADD_FAILURE() << "no error raised for " << code;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), errors::kDiskFull) << code;
    }
  }
}

// A path's directories end at either slash, and Windows has no quota errno of its own.
TEST(WindowsFileConventions, BothSlashesEndADirectory) {
  EXPECT_EQ(path_separators(), "/\\");
  EXPECT_TRUE(means_disk_full(ENOSPC));
  EXPECT_TRUE(means_disk_full(EFBIG));
  EXPECT_FALSE(means_disk_full(EIO));
}

class WindowsFiles : public ::testing::Test {
 protected:
  // Joined as bytes: a std::filesystem::path would read the UTF-8 name in the ANSI code page.
  [[nodiscard]] std::string path(const std::string& name) const {
    return directory_.path().string() + "/" + name;
  }

  [[nodiscard]] std::vector<std::string> names_in_directory() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  TempDir directory_;
  RawConsoles raw_consoles_;
  TemporaryName temporary_name_;
  WindowsFileSystem files_{raw_consoles_, temporary_name_};
};

TEST_F(WindowsFiles, MissingFilesAndDirectoriesAreTold) {
  EXPECT_EQ(files_.open(path("NONE.BBS"), Access::read).error, ENOENT);
  EXPECT_EQ(files_.open(path("NODIR/NONE.BBS"), Access::read).error, ENOTDIR);
  EXPECT_EQ(files_.probe(path("NONE.BBS")), ENOENT);
  EXPECT_EQ(files_.create(path("NODIR/NEW.RIP")), ENOTDIR);
}

TEST_F(WindowsFiles, WritesReadsAndCutsAFile) {
  ASSERT_EQ(files_.create(path("OUT.RIP")), 0);
  EXPECT_EQ(files_.create(path("OUT.RIP")), EEXIST);
  const auto out = files_.open(path("OUT.RIP"), Access::write);
  ASSERT_EQ(out.error, 0);
  const std::string bytes = "line one\r\nline two\r\n";
  const auto written = files_.write(out.value, bytes);
  ASSERT_EQ(written.error, 0);
  EXPECT_EQ(written.value, bytes.size());
  EXPECT_EQ(files_.truncate(out.value, 8), 0);
  EXPECT_EQ(files_.close(out.value), 0);
  EXPECT_EQ(directory_.read("OUT.RIP"), "line one");

  const auto in = files_.open(path("OUT.RIP"), Access::read);
  ASSERT_EQ(in.error, 0);
  std::vector<char> block(128);
  const auto tail = files_.read_at(in.value, 5, block);
  ASSERT_EQ(tail.error, 0);
  EXPECT_EQ(std::string(block.data(), tail.value), "one");
  // At and past the end there is nothing left, which is no failure.
  EXPECT_EQ(files_.read_at(in.value, 8, block).value, 0U);
  EXPECT_EQ(files_.read_at(in.value, 100, block).error, 0);
  EXPECT_EQ(files_.close(in.value), 0);
}

TEST_F(WindowsFiles, OpenFilesAreSharedWithOtherOpens) {
  directory_.write("SHARED.BBS", "old");
  const auto reader = files_.open(path("SHARED.BBS"), Access::read);
  const auto writer = files_.open(path("SHARED.BBS"), Access::write);
  ASSERT_EQ(reader.error, 0);
  ASSERT_EQ(writer.error, 0);
  ASSERT_EQ(files_.write(writer.value, std::string_view("new")).error, 0);
  std::vector<char> block(16);
  const auto seen = files_.read_at(reader.value, 0, block);
  EXPECT_EQ(std::string(block.data(), seen.value), "new");
  files_.close(writer.value);
  files_.close(reader.value);
}

TEST_F(WindowsFiles, NamesMatchIgnoringCaseAndNameOneFile) {
  directory_.write("Hello1.Bbs", "x");
  directory_.write("OTHER.BBS", "y");
  EXPECT_EQ(files_.probe(path("HELLO1.BBS")), 0);
  const auto first = files_.open(path("hello1.bbs"), Access::read);
  const auto second = files_.open(path("HELLO1.BBS"), Access::write);
  const auto other = files_.open(path("OTHER.BBS"), Access::read);
  ASSERT_EQ(first.error, 0);
  ASSERT_EQ(second.error, 0);
  ASSERT_EQ(other.error, 0);
  const auto first_info = files_.describe(first.value);
  const auto second_info = files_.describe(second.value);
  const auto other_info = files_.describe(other.value);
  EXPECT_EQ(first_info.value.kind, FileKind::regular);
  EXPECT_EQ(first_info.value.identity, second_info.value.identity);
  EXPECT_NE(first_info.value.identity, other_info.value.identity);
  for (const Handle handle : {first.value, second.value, other.value}) files_.close(handle);
}

TEST_F(WindowsFiles, NamesAreUtf8BothWays) {
  const std::string name = "CAF\xC3\x89-\xE2\x95\x94.BBS";  // CAFÉ-╔.BBS
  ASSERT_EQ(files_.create(path(name)), 0);
  const auto listed = files_.list_directory(directory_.path().string());
  ASSERT_EQ(listed.error, 0);
  EXPECT_EQ(listed.value, std::vector<std::string>{name});
  EXPECT_EQ(files_.list_directory(path("NODIR")).error, ENOTDIR);
}

TEST_F(WindowsFiles, ADirectoryCannotBeOpenedAsAFile) {
  CreateDirectoryW((directory_.path() / "SUB").wstring().c_str(), nullptr);
  const int error = files_.open(path("SUB"), Access::read).error;
  EXPECT_EQ(textfile::run_time_error_for_errno(error), errors::kPathFileAccessError);
}

TEST_F(WindowsFiles, ReservedNamesOpenTheirDevice) {
  for (const char* name : {"NUL", "nul", "NUL.TXT"}) {
    const auto device = files_.open(path(name), Access::write);
    ASSERT_EQ(device.error, 0) << name;
    const auto info = files_.describe(device.value);
    ASSERT_EQ(info.error, 0) << name;
    EXPECT_EQ(info.value.kind, FileKind::other) << name;
    EXPECT_EQ(files_.write(device.value, std::string_view("gone")).value, 4U) << name;
    files_.close(device.value);
  }
  EXPECT_FALSE(directory_.exists("NUL.TXT"));
}

TEST_F(WindowsFiles, StatusTellsKindIdentityAndLinks) {
  directory_.write("HELLO1.RIP", "old");
  const auto file = files_.status(path("hello1.rip"));
  ASSERT_EQ(file.error, 0);
  EXPECT_EQ(file.value.kind, FileKind::regular);
  EXPECT_EQ(file.value.links, 1U);
  ASSERT_NE(::CreateHardLinkW((directory_.path() / "SECOND.RIP").wstring().c_str(),
                              (directory_.path() / "HELLO1.RIP").wstring().c_str(), nullptr),
            0);
  const auto linked = files_.status(path("HELLO1.RIP"));
  EXPECT_EQ(linked.value.links, 2U);
  EXPECT_EQ(linked.value.identity, files_.status(path("SECOND.RIP")).value.identity);
  EXPECT_EQ(files_.status(directory_.path().string()).value.kind, FileKind::directory);
  EXPECT_EQ(files_.status(path("NUL")).value.kind, FileKind::other);
  EXPECT_EQ(files_.status(path("NONE.RIP")).error, ENOENT);
  EXPECT_EQ(files_.follow_links(path("HELLO1.RIP")).value, path("HELLO1.RIP"));
}

// The whole-file replacement: a temporary beside the RIP file, written, flushed and renamed
// over it in one step, while the old file is still open for reading elsewhere.
TEST_F(WindowsFiles, ATemporaryReplacesTheFileWhole) {
  directory_.write("HELLO1.RIP", "old contents");
  const auto reader = files_.open(path("HELLO1.RIP"), Access::read);
  ASSERT_EQ(reader.error, 0);
  const auto temporary = files_.create_temporary(path("HELLO1.RIP"));
  ASSERT_EQ(temporary.error, 0);
  EXPECT_EQ(temporary.value.path.rfind(path(".HELLO1.RIP.new-"), 0), 0U) << temporary.value.path;
  ASSERT_EQ(files_.write(temporary.value.handle, std::string_view("new")).error, 0);
  EXPECT_EQ(files_.take_attributes(temporary.value.handle, path("HELLO1.RIP"),
                                   files_.status(path("HELLO1.RIP")).value),
            0);
  EXPECT_EQ(files_.sync(temporary.value.handle), 0);
  EXPECT_EQ(files_.close(temporary.value.handle), 0);
  EXPECT_EQ(directory_.read("HELLO1.RIP"), "old contents") << "nothing changes before the rename";

  EXPECT_EQ(files_.rename(temporary.value.path, path("HELLO1.RIP")), 0);
  EXPECT_EQ(directory_.read("HELLO1.RIP"), "new");
  files_.close(reader.value);
  EXPECT_EQ(names_in_directory(), std::vector<std::string>{"HELLO1.RIP"});
}

// The file put in place keeps the name the old one has on the disk, in its letter case, and a
// new one gets the name asked for.
TEST_F(WindowsFiles, AReplacedFileKeepsItsNameOnTheDisk) {
  directory_.write("old.rip", "stale");
  for (const char* name : {"OLD.RIP", "NEW.RIP"}) {
    const auto temporary = files_.create_temporary(path(name));
    ASSERT_EQ(temporary.error, 0);
    files_.close(temporary.value.handle);
    EXPECT_EQ(files_.rename(temporary.value.path, path(name)), 0) << name;
  }
  std::vector<std::string> names = names_in_directory();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"NEW.RIP", "old.rip"}));
}

TEST_F(WindowsFiles, ARemovedTemporaryLeavesNothing) {
  const auto first = files_.create_temporary(path("NEW.RIP"));
  const auto second = files_.create_temporary(path("NEW.RIP"));
  ASSERT_EQ(first.error, 0);
  ASSERT_EQ(second.error, 0);
  EXPECT_NE(first.value.path, second.value.path);
  files_.close(first.value.handle);
  files_.close(second.value.handle);
  EXPECT_EQ(files_.remove(first.value.path), 0);
  EXPECT_EQ(files_.remove(second.value.path), 0);
  EXPECT_EQ(files_.remove(second.value.path), ENOENT);
  EXPECT_EQ(files_.create_temporary(path("NODIR/NEW.RIP")).error, ENOTDIR);
  EXPECT_TRUE(names_in_directory().empty());
}

// Closing the console window removes the temporary of a run it ends; the file goes when its last
// handle closes.
TEST_F(WindowsFiles, TheTemporaryNameRemovesItsFile) {
  const auto temporary = files_.create_temporary(path("HELLO1.RIP"));
  ASSERT_EQ(temporary.error, 0);
  temporary_name_.remove();
  files_.close(temporary.value.handle);
  EXPECT_TRUE(names_in_directory().empty());
}

TEST(WindowsMachineTest, TheRealMachinePassesTheChecks) {
  WindowsMachine machine;
  const process::ProcessFacts facts = process::learn_facts(machine);
  EXPECT_GE(facts.version.major, 5);
  EXPECT_GE(facts.memory_obtainable, process::kMemoryNeeded);
  EXPECT_EQ(process::failed_start_up_check(facts), std::nullopt);
}

}  // namespace
}  // namespace tessarel::platform
