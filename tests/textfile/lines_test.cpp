#include "textfile/lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "errors/run_time_error.h"
#include "support/copy_model.h"
#include "support/error_of.h"
#include "support/fake_memory.h"
#include "support/virtual_file_system.h"

namespace tessarel::textfile {
namespace {

using strings::StringSpace;
using strings::StringValue;
using ::testing::ElementsAreArray;
using testing::error_of;
using testing::FileOperation;

class LinesTest : public ::testing::Test {
 protected:
  StringValue text(std::string_view bytes) { return space.store(bytes); }

  // Every line that reading the file yields, asking for the end of file before each read.
  std::vector<std::string> read_all(const std::string& content) {
    files.add_file("IN", content);
    channels.open_input(2, text("IN"));
    std::vector<std::string> lines;
    while (!channels.end_of_file(2)) lines.emplace_back(read_line(channels, space, 2).view());
    return lines;
  }

  // The same, for a regular file of its own each time.
  std::vector<std::string> read_all_of(const std::string& content) {
    const std::string name = "FILE" + std::to_string(++files_made_);
    files.add_file(name, content);
    channels.open_input(4, text(name));
    std::vector<std::string> lines;
    while (!channels.end_of_file(4)) lines.emplace_back(read_line(channels, space, 4).view());
    channels.close(4);
    return lines;
  }
  int files_made_ = 0;

  // The bytes written by copying the lines to a new file.
  std::string copy(const std::string& content) {
    const std::vector<std::string> lines = read_all(content);
    channels.open_output(3, text("OUT"));
    for (const std::string& line : lines) {
      write_text(channels, 3, text(line));
      end_line(channels, 3);
    }
    channels.close(3);
    return files.content("OUT");
  }

  testing::VirtualFileSystem files;
  StringSpace space;
  ChannelList channels{files, platform::free_store()};
};

struct LineCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> lines;
  std::string copy;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineRules : public LinesTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineRules, ReadAndCopy) {
  const LineCase& c = GetParam();
  EXPECT_THAT(read_all(c.bytes), ElementsAreArray(c.lines));
  channels.close(2);
  files = testing::VirtualFileSystem();
  EXPECT_EQ(copy(c.bytes), c.copy);
  EXPECT_EQ(c.copy, testing::expected_copy(c.bytes)) << "the plain model agrees";
}

const std::string kBlockEdge = std::string(127, 'x') + "\r\n" + "y\r\n";

INSTANTIATE_TEST_SUITE_P(
    Bytes, LineRules,
    ::testing::Values(
        LineCase{"CrLf", "A\r\nB\r\n", {"A", "B"}, "A\r\nB\r\n"},
        LineCase{"LoneCr", "A\rB", {"A", "B"}, "A\r\nB\r\n"},
        LineCase{"LoneLfStaysInLine", "A\nB\r\n", {"A\nB"}, "A\nB\r\n"},
        LineCase{"LfThenCr", "A\n\r", {"A\n"}, "A\n\r\n"},
        LineCase{"TwoEmptyLines", "\r\r\n", {"", ""}, "\r\n\r\n"},
        LineCase{"OneEmptyLine", "\r\n", {""}, "\r\n"},
        LineCase{"NoLineEnd", "AB", {"AB"}, "AB\r\n"},
        LineCase{"EndOfDataByte",
                 std::string("A\x1a"
                             "B\r\n"),
                 {"A"},
                 "A\r\n"},
        LineCase{"EndOfDataFirst", std::string("\x1aSAUCE00"), {}, ""},
        LineCase{"Empty", "", {}, ""},
        LineCase{"CrAtBlockEndLfAtNextStart", kBlockEdge, {std::string(127, 'x'), "y"}, kBlockEdge},
        LineCase{"OpaqueBytes",
                 std::string("\0\t\f\x1b\xff\r\n", 7),
                 {std::string("\0\t\f\x1b\xff", 5)},
                 std::string("\0\t\f\x1b\xff\r\n", 7)}),
    [](const auto& test) { return test.param.name; });

TEST_F(LinesTest, LinesAreLimitedTo32750Bytes) {
  EXPECT_THAT(read_all(std::string(32750, 'a') + "\r\n"),
              ElementsAreArray({std::string(32750, 'a')}));

  files.add_file("LONG", std::string(32751, 'a') + "\r\n");
  channels.open_input(4, text("LONG"));
  EXPECT_EQ(error_of([&] { static_cast<void>(read_line(channels, space, 4)); }), 15);
}

TEST_F(LinesTest, ReadingPastTheDataRaises62AndConsumesNothing) {
  files.add_file("CFG", std::string("PREFIX\r\n\x1a"
                                    "rest"));
  channels.open_input(1, text("CFG"));
  EXPECT_EQ(read_line(channels, space, 1).view(), "PREFIX");
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(error_of([&] { static_cast<void>(read_line(channels, space, 1)); }), 62) << attempt;
  }
  EXPECT_TRUE(channels.end_of_file(1));
}

TEST_F(LinesTest, WrongChannelsAreRefused) {
  files.add_file("IN", "A\r\n");
  channels.open_input(2, text("IN"));
  channels.open_output(3, text("OUT"));
  EXPECT_EQ(error_of([&] { static_cast<void>(read_line(channels, space, 3)); }), 54);
  EXPECT_EQ(error_of([&] { write_text(channels, 2, text("x")); }), 54);
  EXPECT_EQ(error_of([&] { end_line(channels, 2); }), 54);
  EXPECT_EQ(error_of([&] { static_cast<void>(read_line(channels, space, 9)); }), 52);
  EXPECT_EQ(error_of([&] { end_line(channels, 9); }), 52);
}

TEST_F(LinesTest, EveryWriteGoesThroughAtOnceAndNoLineEndIsInserted) {
  files.set_unnamed_temporaries(false);  // so that the file being written can be looked at
  channels.open_output(3, text("OUT"));
  ASSERT_EQ(files.paths().size(), 1U);
  const std::string written = files.paths().front();
  write_text(channels, 3, text(std::string(300, 'z')));
  EXPECT_EQ(files.content(written), std::string(300, 'z'));
  write_text(channels, 3, StringValue());
  end_line(channels, 3);
  EXPECT_EQ(files.content(written), std::string(300, 'z') + "\r\n");
  EXPECT_EQ(files.count(FileOperation::write), 2U)
      << "one write for the text, one for the line end";
}

TEST_F(LinesTest, ShortWritesAreDiskFullAndKeepWhatWasWritten) {
  channels.open_output(3, text("OUT"));
  files.set_space(5);
  EXPECT_EQ(error_of([&] { write_text(channels, 3, text("ABCDEFGH")); }), 61);
  channels.close(3);
  EXPECT_EQ(files.content("OUT"), "ABCDE");
}

TEST_F(LinesTest, DevicesReadOneByteAtATimeAndACrAloneEndsTheLine) {
  files.add_device("PIPE", "A\r\nB");
  channels.open_input(2, text("PIPE"));
  EXPECT_FALSE(channels.end_of_file(2));
  EXPECT_EQ(read_line(channels, space, 2).view(), "A");
  EXPECT_EQ(read_line(channels, space, 2).view(), "\nB") << "the LF after a device's CR stays";
  EXPECT_TRUE(channels.end_of_file(2));
  EXPECT_EQ(files.count(FileOperation::read_at), 0U);
}

// A pipe carries a file's bytes, not keystrokes: it is read with the rules of a disk file, in
// large reads, and yields the lines that the same bytes in a regular file yield.
TEST_F(LinesTest, APipeIsReadAsADiskFileIs) {
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"ab\r\n\x1aSAUCE\r\n", {"ab"}},  // the 26 ends the data, as in a file
      {"a\rb\nc\r\n\r\nlast", {"a", "b\nc", "", "last"}},
      {"\x1a", {}},
  };
  int number = 10;
  for (const auto& c : cases) {
    const std::string name = "PIPE" + std::to_string(number);
    files.add_pipe(name, c.bytes);
    channels.open_input(static_cast<textfile::ChannelNumber>(number), text(name));
    std::vector<std::string> lines;
    const auto reads_before = files.count(FileOperation::read);
    while (!channels.end_of_file(static_cast<textfile::ChannelNumber>(number))) {
      lines.emplace_back(
          read_line(channels, space, static_cast<textfile::ChannelNumber>(number)).view());
    }
    EXPECT_EQ(lines, c.lines) << c.bytes;
    EXPECT_LE(files.count(FileOperation::read) - reads_before, 3U) << "not read in large reads";
    channels.close(static_cast<textfile::ChannelNumber>(number));
    ++number;
    EXPECT_EQ(read_all_of(c.bytes), c.lines) << "a regular file with the same bytes";
  }
  EXPECT_GT(files.count(FileOperation::read_at), 0U) << "the files were read at offsets";
}

// Without the memory for a large block a pipe is read through the small block, by the same rules;
// with it, the block is the run's memory and goes back when the channel closes.
TEST(PipeBlock, IsSmallWhenTheMemoryIsRefusedAndGivenBackAtTheClose) {
  const std::string bytes = std::string(300, 'a') + "\r\nb\r\n\x1atrailer";
  for (const std::size_t budget : {std::size_t{1024}, std::size_t{1024 * 1024}}) {
    testing::VirtualFileSystem files;
    testing::FakeMemory memory(budget);
    StringSpace space;
    ChannelList channels{files, memory};
    files.add_pipe("PIPE", bytes);
    channels.open_input(2, space.store("PIPE"));
    std::vector<std::string> lines;
    while (!channels.end_of_file(2)) lines.emplace_back(read_line(channels, space, 2).view());
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(300, 'a'), "b"})) << budget;
    EXPECT_EQ(files.count(FileOperation::read) > 1, budget < textfile::kLargeBlockLength) << budget;
    channels.close(2);
    EXPECT_EQ(memory.in_use, 0U) << budget;
  }
}

// A write that fails: out of space is a short write (57 on a device, 61 on a disk), a pipe
// whose reader has gone a device error, a file-size limit a full disk.
struct FailedWrite {
  const char* name;
  bool device;
  int error;
  int number;
};

void PrintTo(const FailedWrite& c, std::ostream* out) { *out << c.name; }

class FailedWriteTest : public LinesTest, public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(FailedWriteTest, RaisesItsNumber) {
  if (GetParam().device) {
    files.add_device("OUT", "", true);
  }
  channels.open_output(3, text("OUT"));
  files.fail_next(FileOperation::write, GetParam().error);
  EXPECT_EQ(error_of([&] { end_line(channels, 3); }), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Errors, FailedWriteTest,
                         ::testing::Values(FailedWrite{"DeviceOutOfSpace", true, ENOSPC, 57},
                                           FailedWrite{"PipeWithoutReader", true, EPIPE, 57},
                                           FailedWrite{"DiskOutOfSpace", false, ENOSPC, 61},
                                           FailedWrite{"FileSizeLimit", false, EFBIG, 61},
                                           FailedWrite{"DiskInputOutput", false, EIO, 72}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tessarel::textfile
