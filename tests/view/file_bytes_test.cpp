// Reading and writing the viewer's files whole, with the C library's errors as they come.
#include "view/file_bytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace tessarel::view {
namespace {

// Bytes 0-255 over and over: a file longer than one block of the read, with every byte value.
std::string every_byte(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 256);
  return bytes;
}

TEST(FileBytes, ReadsTheWholeFileOrUpToTheLimit) {
  const testing::TempDir dir;
  const std::string long_file = every_byte(40'000);
  dir.write("LONG.RIP", long_file);
  dir.write("EMPTY.RIP", "");

  const FileBytes whole = read_file_bytes(dir.path() / "LONG.RIP", std::string::npos);
  EXPECT_EQ(whole.error, 0);
  EXPECT_EQ(whole.bytes, long_file);
  // A limit past a block boundary stops exactly there, and a limit beyond the file is no limit.
  const FileBytes cut = read_file_bytes(dir.path() / "LONG.RIP", 20'000);
  EXPECT_EQ(cut.error, 0);
  EXPECT_EQ(cut.bytes, long_file.substr(0, 20'000));
  EXPECT_EQ(read_file_bytes(dir.path() / "LONG.RIP", 40'001).bytes, long_file);
  const FileBytes empty = read_file_bytes(dir.path() / "EMPTY.RIP", std::string::npos);
  EXPECT_EQ(empty.error, 0);
  EXPECT_EQ(empty.bytes, "");
}

TEST(FileBytes, ReportsWhyAReadFailed) {
  const testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "FOLDER");
  EXPECT_EQ(read_file_bytes(dir.path() / "MISSING.RIP", 100).error, ENOENT);
  // A folder opens for reading; reading it fails.
  EXPECT_EQ(read_file_bytes(dir.path() / "FOLDER", 100).error, EISDIR);
}

TEST(FileBytes, WritesTheWholeFileOverAnOldOne) {
  const testing::TempDir dir;
  dir.write("index.html", every_byte(5'000));
  EXPECT_EQ(write_file_bytes(dir.path() / "index.html", "<html>"), 0);
  EXPECT_EQ(dir.read("index.html"), "<html>");
  const std::string long_page = every_byte(70'000);
  EXPECT_EQ(write_file_bytes(dir.path() / "long.html", long_page), 0);
  EXPECT_EQ(dir.read("long.html"), long_page);
}

TEST(FileBytes, ReportsWhyAWriteFailed) {
  const testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "index.html");
  EXPECT_EQ(write_file_bytes(dir.path() / "missing" / "index.html", "x"), ENOENT);
  EXPECT_EQ(write_file_bytes(dir.path() / "index.html", "x"), EISDIR);
  // A device that is always full takes the bytes into the buffer and refuses them at the flush.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(write_file_bytes("/dev/full", "x"), ENOSPC);
    EXPECT_EQ(write_file_bytes("/dev/full", every_byte(70'000)), ENOSPC);
  }
}

}  // namespace
}  // namespace tessarel::view
