#include "textfile/lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "errors/run_time_error.h"
#include "support/copy_model.h"
#include "support/error_of.h"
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

  // The lines that reading the file yields, and the bytes that writing each of them to a new file
  // gives, read call for call or, with `large`, in large blocks into a write buffer.
  struct Copied {
    std::vector<std::string> lines;
    std::string bytes;
  };
  Copied copy(const std::string& content, bool large) {
    files = testing::VirtualFileSystem();
    files.add_file("IN", content);
    channels.open_input(2, text("IN"));
    channels.open_output(3, text("OUT"));
    if (large) channels.copy_unseen(2, 3);
    EXPECT_EQ(channels.find(2).reads_large_blocks(), large);
    Copied copied;
    while (!channels.end_of_file(2)) {
      const StringValue line = read_line(channels, space, 2);
      copied.lines.emplace_back(line.view());
      write_text(channels, 3, line);
      end_line(channels, 3);
    }
    channels.close(2);
    channels.close(3);
    copied.bytes = files.content("OUT");
    return copied;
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
  for (const bool large : {false, true}) {
    const Copied copied = copy(c.bytes, large);
    EXPECT_THAT(copied.lines, ElementsAreArray(c.lines)) << (large ? "large blocks" : "exact");
    EXPECT_EQ(copied.bytes, c.copy) << (large ? "large blocks" : "exact");
  }
  EXPECT_EQ(c.copy, testing::expected_copy(c.bytes)) << "the plain model agrees";
}

const std::string kBlockEdge = std::string(127, 'x') + "\r\n" + "y\r\n";
const std::string kLfAtBlockEdge = std::string(127, 'x') + "\n" + "y\n";
const std::string kLfLines = std::string(2000, 'z') + "\n" + std::string(80, 'w') + "\n";

// A file whose first line end is a CR keeps a lone LF inside its line, as ANSI art uses it; one
// whose first line end is a LF (from a Unix editor) ends a line at every LF as well.
INSTANTIATE_TEST_SUITE_P(
    Bytes, LineRules,
    ::testing::Values(
        LineCase{"CrLf", "A\r\nB\r\n", {"A", "B"}, "A\r\nB\r\n"},
        LineCase{"LoneCr", "A\rB", {"A", "B"}, "A\r\nB\r\n"},
        LineCase{"CrFirstLoneLfStaysInLine", "A\rB\nC\r\n", {"A", "B\nC"}, "A\r\nB\nC\r\n"},
        LineCase{"CrLfFirstLoneLfStaysInLine",
                 "\x1b[0m\r\nA\nB\r\nC\n",
                 {"\x1b[0m", "A\nB", "C\n"},
                 "\x1b[0m\r\nA\nB\r\nC\n\r\n"},
        LineCase{"CrFirstLfThenCr", "A\rB\n\r", {"A", "B\n"}, "A\r\nB\n\r\n"},
        LineCase{"LfLines", "A\nB\n", {"A", "B"}, "A\r\nB\r\n"},
        LineCase{"LfFirstThenCrLf", "A\nB\r\n", {"A", "B"}, "A\r\nB\r\n"},
        LineCase{"LfFirstThenEveryEnd",
                 "A\nB\r\nC\rD\nE",
                 {"A", "B", "C", "D", "E"},
                 "A\r\nB\r\nC\r\nD\r\nE\r\n"},
        LineCase{"LfThenCrIsTwoEnds", "A\n\r", {"A", ""}, "A\r\n\r\n"},
        LineCase{"EmptyLfLines", "\n\n", {"", ""}, "\r\n\r\n"},
        LineCase{"LfLinesLongerThanABlock",
                 kLfLines,
                 {std::string(2000, 'z'), std::string(80, 'w')},
                 std::string(2000, 'z') + "\r\n" + std::string(80, 'w') + "\r\n"},
        LineCase{"LfLastInBlock",
                 kLfAtBlockEdge,
                 {std::string(127, 'x'), "y"},
                 std::string(127, 'x') + "\r\ny\r\n"},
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

TEST_F(LinesTest, LinesAreLimitedTo32750BytesWhateverEndsThem) {
  ChannelNumber number = 2;
  for (const std::string line_end : {"\r\n", "\n"}) {
    const std::string name = "LONG" + std::to_string(number);
    std::string content = std::string(32750, 'a') + line_end;
    content += std::string(32751, 'b') + line_end;
    files.add_file(name, content);
    channels.open_input(number, text(name));
    EXPECT_EQ(read_line(channels, space, number).view(), std::string(32750, 'a'));
    EXPECT_EQ(error_of([&] { static_cast<void>(read_line(channels, space, number)); }), 15);
    ++number;
  }
}

TEST_F(LinesTest, AFileOfLfLinesIsNotOneLongLine) {
  std::string content;
  while (content.size() <= 40'000) content += std::string(79, 'L') + "\n";
  const std::vector<std::string> lines = read_all(content);
  EXPECT_EQ(lines.size(), content.size() / 80);
  EXPECT_THAT(lines, ::testing::Each(std::string(79, 'L')));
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

TEST_F(LinesTest, ADeviceWhoseFirstLineEndIsALfEndsLinesAtEveryLf) {
  files.add_device("PIPE", "A\nB\r\nC\rD");
  channels.open_input(2, text("PIPE"));
  EXPECT_EQ(read_line(channels, space, 2).view(), "A");
  EXPECT_EQ(read_line(channels, space, 2).view(), "B");
  EXPECT_EQ(files.count(FileOperation::read), 4U)
      << "a CR ends the line at once: nothing after it is read yet";
  std::vector<std::string> rest;
  while (!channels.end_of_file(2)) rest.emplace_back(read_line(channels, space, 2).view());
  EXPECT_THAT(rest, ElementsAreArray({"C", "D"})) << "the LF after the CR is passed over";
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
