#include "textfile/lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "errors/run_time_error.h"
#include "support/copy_model.h"
#include "support/error_of.h"
#include "support/fake_memory.h"
#include "support/virtual_file_system.h"
#include "textfile/unseen_copy.h"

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
    while (!end_of_file(channels, 2)) lines.emplace_back(read_line(channels, space, 2).view());
    return lines;
  }

  // The same, for a regular file of its own each time.
  std::vector<std::string> read_all_of(const std::string& content) {
    const std::string name = "FILE" + std::to_string(++files_made_);
    files.add_file(name, content);
    channels.open_input(4, text(name));
    std::vector<std::string> lines;
    while (!end_of_file(channels, 4)) lines.emplace_back(read_line(channels, space, 4).view());
    channels.close(4);
    return lines;
  }
  int files_made_ = 0;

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
    if (large) copy_unseen(channels, 2, 3);
    EXPECT_EQ(channels.find_input(2).reads_large_blocks(), large);
    Copied copied;
    while (!end_of_file(channels, 2)) {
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

// Where the bytes differ from those expected, or nothing: a message that stays short however
// long the file.
std::string first_difference(const std::string& bytes, const std::string& expected) {
  const auto [at, _] = std::mismatch(bytes.begin(), bytes.end(), expected.begin(), expected.end());
  if (at == bytes.end() && bytes.size() == expected.size()) return "";
  return std::to_string(bytes.size()) + " bytes, " + std::to_string(expected.size()) +
         " expected, the first difference at byte " + std::to_string(at - bytes.begin());
}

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
  std::size_t writes[2] = {};
  for (const bool large : {false, true}) {
    const Copied copied = copy(c.bytes, large);
    EXPECT_THAT(copied.lines, ElementsAreArray(c.lines)) << (large ? "large blocks" : "exact");
    EXPECT_EQ(first_difference(copied.bytes, c.copy), "") << (large ? "large blocks" : "exact");
    writes[large ? 1 : 0] = files.count(FileOperation::write);
  }
  if (c.lines.size() > 1) {
    EXPECT_LT(writes[1], writes[0]) << "large blocks were not used";
  }
  EXPECT_EQ(c.copy, testing::expected_copy(c.bytes)) << "the plain model agrees";
}

const std::string kBlockEdge = std::string(127, 'x') + "\r\n" + "y\r\n";
const std::string kLfAtBlockEdge = std::string(127, 'x') + "\n" + "y\n";
const std::string kLfLines = std::string(2000, 'z') + "\n" + std::string(80, 'w') + "\n";

// Lines that end in CR LF, the copy of which is the same bytes: the lines of length
// lengths[i % size] made of one letter each, the count given.
LineCase cr_lf_lines(std::string name, std::size_t count, const std::vector<std::size_t>& lengths) {
  LineCase c{.name = std::move(name), .bytes = {}, .lines = {}, .copy = {}};
  for (std::size_t i = 0; i < count; ++i) {
    c.lines.emplace_back(lengths[i % lengths.size()], static_cast<char>('a' + i % 26));
    c.bytes += c.lines.back() + "\r\n";
  }
  c.copy = c.bytes;
  return c;
}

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
                 std::string("\0\t\f\x1b\xff\r\n", 7)},
        // Short lines: two writes each, so that the writes fill the buffer's table of pending
        // writes several times over before its bytes fill it.
        cr_lf_lines("MoreWritesThanTheWriteBufferRecords", 3 * kWriteRecords,
                    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
        // Long lines: the buffer fills with bytes several times, a line at a time.
        cr_lf_lines("MoreBytesThanTheWriteBufferHolds", 40, {32750, 1, 20000, 0, 9000, 30001})),
    [](const auto& test) { return test.param.name; });

TEST_F(LinesTest, AFileOfLfLinesIsNotOneLongLine) {
  std::string content;
  while (content.size() <= 40'000) content += std::string(79, 'L') + "\n";
  const std::vector<std::string> lines = read_all(content);
  EXPECT_EQ(lines.size(), content.size() / 80);
  EXPECT_THAT(lines, ::testing::Each(std::string(79, 'L')));
}

TEST_F(LinesTest, AChannelOpenedForAnyLineEndEndsALineAtEveryOne) {
  files.add_file("CFG", "A\rB\nC\r\n\nD");
  channels.open_input(1, text("CFG"), LineEnds::any);
  std::vector<std::string> lines;
  while (!end_of_file(channels, 1)) lines.emplace_back(read_line(channels, space, 1).view());
  EXPECT_THAT(lines, ElementsAreArray({"A", "B", "C", "", "D"}));
}

// Each way a line is read has its own test of the length: a disk file's block taken a run of
// ordinary bytes at a time, a large block whose line is stored straight from it, a pipe's block
// read once, and a device taken a byte at a time.
enum class InputKind { disk_file, disk_file_in_large_blocks, pipe, device, terminal };

std::string name_of(InputKind kind) {
  constexpr std::array<const char*, 5> kNames = {"DiskFile", "DiskFileInLargeBlocks", "Pipe",
                                                 "Device", "Terminal"};
  return kNames.at(static_cast<std::size_t>(kind));
}

void PrintTo(InputKind kind, std::ostream* out) { *out << name_of(kind); }

class LineLimit : public LinesTest, public ::testing::WithParamInterface<InputKind> {
 protected:
  // Opens these bytes for input on the channel, read as this kind of input is read.
  void open_as(ChannelNumber number, const std::string& name, std::string bytes) {
    if (GetParam() == InputKind::device || GetParam() == InputKind::terminal) {
      files.add_device(name, std::move(bytes), GetParam() == InputKind::terminal);
    } else if (GetParam() == InputKind::pipe) {
      files.add_pipe(name, std::move(bytes));
    } else {
      files.add_file(name, std::move(bytes));
    }
    channels.open_input(number, text(name));
    if (GetParam() == InputKind::disk_file_in_large_blocks) {
      // Large blocks come with a new file written under a name no one reads yet.
      const auto output = static_cast<ChannelNumber>(number + 1);
      channels.open_output(output, text(name + ".RIP"));
      copy_unseen(channels, number, output);
    }
  }
};

TEST_P(LineLimit, Is32750BytesOnEveryKindOfInput) {
  open_as(2, "LONGEST", std::string(32750, 'a') + "\r" + "z");
  std::string longest;
  EXPECT_EQ(error_of([&] { longest = read_line(channels, space, 2).view(); }), 0);
  EXPECT_TRUE(longest == std::string(32750, 'a')) << longest.size() << " bytes";
  EXPECT_EQ(read_line(channels, space, 2).view(), "z");

  open_as(4, "LONGER", std::string(32751, 'a') + "\r" + "z");
  EXPECT_EQ(error_of([&] { static_cast<void>(read_line(channels, space, 4)); }), 15);
}

TEST_P(LineLimit, Is32750BytesInLfLinesToo) {
  open_as(2, "LF", "z\n" + std::string(32750, 'a') + "\n" + std::string(32751, 'b') + "\n");
  EXPECT_EQ(read_line(channels, space, 2).view(), "z");
  EXPECT_EQ(read_line(channels, space, 2).view(), std::string(32750, 'a'));
  EXPECT_EQ(error_of([&] { static_cast<void>(read_line(channels, space, 2)); }), 15);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LineLimit,
                         ::testing::Values(InputKind::disk_file,
                                           InputKind::disk_file_in_large_blocks, InputKind::pipe,
                                           InputKind::device, InputKind::terminal),
                         [](const auto& test) { return name_of(test.param); });

TEST_F(LinesTest, ReadingPastTheDataRaises62AndConsumesNothing) {
  files.add_file("CFG", std::string("PREFIX\r\n\x1a"
                                    "rest"));
  channels.open_input(1, text("CFG"));
  EXPECT_EQ(read_line(channels, space, 1).view(), "PREFIX");
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(error_of([&] { static_cast<void>(read_line(channels, space, 1)); }), 62) << attempt;
  }
  EXPECT_TRUE(end_of_file(channels, 1));
}

// A large read can fail after a line's first bytes were taken from the block (here where the
// file ends behind the last line): the line is read again from its start in small blocks, as it
// is read without large blocks.
TEST_F(LinesTest, ALargeReadFailingInsideALineReadsTheLineAgainFromItsStart) {
  files.add_file("IN", "first\r\nlast");
  channels.open_input(2, text("IN"));
  channels.open_output(3, text("OUT"));
  copy_unseen(channels, 2, 3);
  ASSERT_TRUE(channels.find_input(2).reads_large_blocks());
  EXPECT_EQ(read_line(channels, space, 2).view(), "first");
  ASSERT_FALSE(end_of_file(channels, 2));
  files.fail_next(FileOperation::read_at, EIO);
  EXPECT_EQ(read_line(channels, space, 2).view(), "last");
  EXPECT_FALSE(channels.find_input(2).reads_large_blocks());
  EXPECT_TRUE(end_of_file(channels, 2));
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
  EXPECT_FALSE(end_of_file(channels, 2));
  EXPECT_EQ(read_line(channels, space, 2).view(), "A");
  EXPECT_EQ(read_line(channels, space, 2).view(), "\nB") << "the LF after a device's CR stays";
  EXPECT_TRUE(end_of_file(channels, 2));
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
    while (!end_of_file(channels, static_cast<textfile::ChannelNumber>(number))) {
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
  for (const std::size_t budget : {std::size_t{1024}, std::size_t{1024} * 1024}) {
    testing::VirtualFileSystem files;
    testing::FakeMemory memory(budget);
    StringSpace space;
    ChannelList channels{files, memory};
    files.add_pipe("PIPE", bytes);
    channels.open_input(2, space.store("PIPE"));
    std::vector<std::string> lines;
    while (!end_of_file(channels, 2)) lines.emplace_back(read_line(channels, space, 2).view());
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(300, 'a'), "b"})) << budget;
    EXPECT_EQ(files.count(FileOperation::read) > 1, budget < textfile::kLargeBlockLength) << budget;
    channels.close(2);
    EXPECT_EQ(memory.in_use, 0U) << budget;
  }
}

TEST_F(LinesTest, ADeviceWhoseFirstLineEndIsALfEndsLinesAtEveryLf) {
  files.add_device("PIPE", "A\nB\r\nC\rD");
  channels.open_input(2, text("PIPE"));
  EXPECT_EQ(read_line(channels, space, 2).view(), "A");
  EXPECT_EQ(read_line(channels, space, 2).view(), "B");
  EXPECT_EQ(files.count(FileOperation::read), 4U)
      << "a CR ends the line at once: nothing after it is read yet";
  std::vector<std::string> rest;
  while (!end_of_file(channels, 2)) rest.emplace_back(read_line(channels, space, 2).view());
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
