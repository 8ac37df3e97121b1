// Hostile and unusual input given to the real binary: every case is either converted exactly or
// ends with its numbered report, and in neither case is a file lost, changed or left behind that
// should not be.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/binary_under_test.h"
#include "support/expected_rip.h"
#include "support/posix/run_binary.h"
#include "support/temp_dir.h"

namespace tessarel::reliability {
namespace {

namespace fs = std::filesystem;
using testing::expected_rip;
using testing::run_tessarel;
using testing::TempDir;

using Files = std::map<std::string, std::string>;  // relative path: bytes; "/" ends a directory

Files snapshot(const fs::path& root) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    files[entry.is_directory() ? name + "/" : name] =
        entry.is_directory() ? "" : testing::read_file(entry.path());
  }
  return files;
}

std::string all_byte_values() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Every byte value but 26, forwards and backwards, so that the whole file is copied.
std::string every_byte_but_end_of_data() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    if (b != 26) bytes += static_cast<char>(b);
  }
  return bytes + std::string(bytes.rbegin(), bytes.rend());
}

struct BadInput {
  std::string name;
  std::string config;
  Files files;  // made before the run, besides TESSAREL.CFG
  std::vector<std::string> arguments;
  std::string report;       // and the line that explains it; empty: the conversion completes
  std::string rip{};        // the RIP file a completed conversion makes
  std::string rip_bytes{};  // its bytes
  const char* not_on_windows = nullptr;  // why Windows cannot be given this input, if it cannot
};

void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, AreConvertedExactlyOrReported) {
  const BadInput& c = GetParam();
  if (c.not_on_windows != nullptr) TESSAREL_SKIP_ON_WINDOWS(c.not_on_windows);
  const TempDir dir;
  dir.write("TESSAREL.CFG", c.config);
  for (const auto& [name, bytes] : c.files) {
    if (name.ends_with('/')) {
      fs::create_directories(dir.path() / name);
    } else {
      dir.write(name, bytes);
    }
  }
  const Files before = snapshot(dir.path());

  const auto run = run_tessarel(c.arguments, {.directory = dir.path()});

  EXPECT_EQ(run.standard_output, "");
  Files expected = before;
  if (c.report.empty()) {
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.standard_error, "");
    expected[c.rip] = c.rip_bytes;
  } else {
    EXPECT_EQ(run.exit_status, std::stoi(c.report.substr(6)));
    EXPECT_EQ(run.standard_error, c.report + "\n");
  }
  const Files after = snapshot(dir.path());
  EXPECT_EQ(after.size(), expected.size());
  for (const auto& [name, bytes] : expected) {
    const auto found = after.find(name);
    if (found == after.end()) {
      ADD_FAILURE() << "missing " << name;
    } else {
      EXPECT_TRUE(found->second == bytes)
          << name << ": " << found->second.size() << " bytes, " << bytes.size() << " expected";
    }
  }
  for (const auto& [name, bytes] : after) {
    EXPECT_TRUE(expected.contains(name)) << "unexpected file " << name;
  }
}

std::string tail_of_300() { return "D." + std::string(298, 'x'); }
// A path prefix of directories with short names, `length` bytes long with its closing "/".
std::string prefix_of(std::size_t length) {
  std::string prefix;
  while (prefix.size() + 10 <= length) prefix += "directory/";
  return prefix + std::string(length - prefix.size() - 1, 'd') + "/";
}
std::string line_of_32750() { return std::string(32750, '\xdb'); }
constexpr std::string_view kOddName = "my art\t\xc3\xa9\xe9";

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputs,
    ::testing::Values(
        BadInput{"AllByteValuesAreCopiedUpToTheEndOfDataByte",
                 "\r\nT\r\n",
                 {{"BIN.DAT", all_byte_values()}},
                 {"BIN.DAT"},
                 "",
                 "BIN.RIP",
                 expected_rip("T", all_byte_values().substr(0, 26))},
        BadInput{"EveryOtherByteValueIsCopied",
                 "\r\nT\r\n",
                 {{"BIN.DAT", every_byte_but_end_of_data()}},
                 {"BIN.DAT"},
                 "",
                 "BIN.RIP",
                 expected_rip("T", every_byte_but_end_of_data())},
        // A 0 byte ends a name as the platform sees it: the display file's name is "sub/", a
        // directory.
        BadInput{"ZeroByteInThePrefixLeavesADirectory",
                 std::string("sub/\0junk\r\nT\r\n", 14),
                 {{"sub/", ""}, {"sub/ART.ANS", "art\r\n"}},
                 {"ART.ANS"},
                 "Error 75 at pgm-ctr: 330\n"
                 "tessarel: sub/: access denied (opening the display file)"},
        // Both names end at the 0 byte and so name the same file, which must not be emptied.
        BadInput{"ZeroByteInThePrefixMakesTheRipFileTheDisplayFile",
                 std::string("ART.ANS\0\r\nT\r\n", 13),
                 {{"ART.ANS", "art\r\n"}},
                 {"X.BBS"},
                 "Error 70 at pgm-ctr: 414\n"
                 "tessarel: ART.ANS: read-only, busy, or the display file itself (replacing the "
                 "RIP file)"},
        BadInput{"ZeroByteInTheTitleIsWrittenAsIs",
                 std::string("\r\nA\0B\r\n", 7),
                 {{"ART.ANS", "art\r\n"}},
                 {"ART.ANS"},
                 "",
                 "ART.RIP",
                 expected_rip(std::string("A\0B", 3), "art\r\n")},
        // A name of 300 bytes is too long a file name for the system: nothing is read, not the
        // file that its first 255 bytes name.
        BadInput{"FileNameOf300BytesIsRefusedByTheSystem",
                 "\r\nT\r\n",
                 {{tail_of_300().substr(0, 255), "another file\r\n"}},
                 {tail_of_300()},
                 "Error 76 at pgm-ctr: 330\n"
                 "tessarel: " +
                     tail_of_300() + ": file name too long (opening the display file)",
                 "",
                 "",
                 "Windows finds no file (53) by a name too long, which Linux refuses as such (76)"},
        // Paths longer than 255 bytes are opened whole: cut to 255, this one's would name NEWS.B
        // and NEWS.R, other files.
        BadInput{"PathOf257BytesIsOpenedWhole",
                 prefix_of(249) + "\r\nT\r\n",
                 {{prefix_of(249) + "NEWS.BBS", "news\r\n"},
                  {prefix_of(249) + "NEWS.B", "another file\r\n"},
                  {prefix_of(249) + "NEWS.R", "unrelated\r\n"}},
                 {"NEWS.BBS"},
                 "",
                 prefix_of(249) + "NEWS.RIP",
                 expected_rip("T", "news\r\n"),
                 "Windows has limits of its own on a path's length and its parts, which paths past "
                 "255 bytes do not meet as Linux does"},
        BadInput{"PathOf300BytesIsOpenedWhole",
                 prefix_of(292) + "\r\nT\r\n",
                 {{prefix_of(292) + "NEWS.BBS", "news\r\n"}},
                 {"NEWS.BBS"},
                 "",
                 prefix_of(292) + "NEWS.RIP",
                 expected_rip("T", "news\r\n"),
                 "Windows has limits of its own on a path's length and its parts, which paths past "
                 "255 bytes do not meet as Linux does"},
        BadInput{"CommandTailLongerThanAnyString",
                 "\r\nT\r\n",
                 {{"ART.ANS", "art\r\n"}},
                 {std::string(70000, 'A')},
                 "Error 15 at pgm-ctr: 218\n"
                 "tessarel: command line: more than 32750 bytes (taking the command tail)",
                 "",
                 "",
                 "a Windows command line holds at most 32767 characters: the launch fails"},
        BadInput{"ConfigurationOfOneHugeLine",
                 std::string(40000, 'p') + "\r\nT\r\n",
                 {{"ART.ANS", "art\r\n"}},
                 {"ART.ANS"},
                 "Error 15 at pgm-ctr: 267\n"
                 "tessarel: TESSAREL.CFG: more than 32750 bytes (reading its line 1, the path "
                 "prefix)"},
        BadInput{"ConfigurationWithoutLineEnds",
                 std::string(40000, 'p'),
                 {{"ART.ANS", "art\r\n"}},
                 {"ART.ANS"},
                 "Error 15 at pgm-ctr: 267\n"
                 "tessarel: TESSAREL.CFG: more than 32750 bytes (reading its line 1, the path "
                 "prefix)"},
        BadInput{"ALineOfTheLongestLength",
                 "\r\nT\r\n",
                 {{"WIDE.ANS", "a\r\n" + line_of_32750() + "\r\nz"}},
                 {"WIDE.ANS"},
                 "",
                 "WIDE.RIP",
                 expected_rip("T", "a\r\n" + line_of_32750() + "\r\nz")},
        // Blanks, a tab and bytes beyond ASCII stay in both names; only ASCII letters of the
        // new file's name become capitals.
        BadInput{"BlanksTabsAndNonAsciiInTheName",
                 "\r\nT\r\n",
                 {{std::string(kOddName) + ".ans", "odd\r\n"}},
                 {std::string(kOddName) + ".ans"},
                 "",
                 "MY ART\t\xc3\xa9\xe9.RIP",
                 expected_rip("T", "odd\r\n"),
                 "Windows names are Unicode: a lone 0xE9, no UTF-8, cannot be part of one"},
        BadInput{"ArgumentsAreJoinedByOneBlank",
                 "\r\nT\r\n",
                 {{"two  words.ans", "two\r\n"}},
                 {"two", "", "words.ans"},
                 "",
                 "TWO  WORDS.RIP",
                 expected_rip("T", "two\r\n")},
        BadInput{"BlanksInThePrefix",
                 "my dir/\r\n \tT \r\n",
                 {{"my dir/", ""}, {"my dir/A B.ANS", "ab\r\n"}},
                 {"A B.ANS"},
                 "",
                 "my dir/A B.RIP",
                 expected_rip(" \tT ", "ab\r\n")}),
    [](const auto& test) { return test.param.name; });

// The longest line as the display file is read where the table above does not read it: a
// regular file in 128-byte blocks, since a RIP file with a second hard link is rewritten in place
// and so copied call for call, and a FIFO. (A new RIP file is copied in large blocks:
// ALineOfTheLongestLength above.)
struct LongLine {
  std::string name;
  bool fifo;  // the display file is a FIFO that a writer fills; otherwise a regular file
  std::size_t length;
  std::string report;  // empty: the conversion completes
};

void PrintTo(const LongLine& c, std::ostream* out) { *out << c.name; }

class LongestLine : public ::testing::TestWithParam<LongLine> {};

TEST_P(LongestLine, IsCopiedAndOneByteMoreIsReported) {
  const LongLine& c = GetParam();
  if (c.fifo) TESSAREL_SKIP_ON_WINDOWS("Windows has no FIFO");
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  // Lines that end in a carriage return alone end so in a FIFO too, whatever is read after it.
  const std::string display = "a\r" + std::string(c.length, '\xdb') + "\rz";
  testing::BinaryOptions options{.directory = dir.path()};
  if (c.fifo) {
    dir.write("BYTES", display);
    ASSERT_EQ(::mkfifo((dir.path() / "WIDE.ANS").c_str(), 0600), 0);
    // The writer's open waits for the run to open the FIFO for reading.
    options.wrapper = {"/bin/sh", "-c", "cat BYTES >WIDE.ANS 2>/dev/null & exec \"$@\"", "sh"};
  } else {
    dir.write("WIDE.ANS", display);
  }
  dir.write("WIDE.RIP", "an older conversion\r\n");
  fs::create_hard_link(dir.path() / "WIDE.RIP", dir.path() / "ALIAS.RIP");

  const auto run = run_tessarel({"WIDE.ANS"}, options);

  ASSERT_FALSE(run.timed_out);
  if (c.report.empty()) {
    EXPECT_EQ(run.standard_error, "");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(dir.read("ALIAS.RIP") == expected_rip("T", display))
        << dir.read("ALIAS.RIP").size() << " bytes";
  } else {
    EXPECT_EQ(run.standard_error, c.report + "\n");
    EXPECT_EQ(run.exit_status, 15);
  }
}

const std::string kTooLong =
    "Error 15 at pgm-ctr: 566\n"
    "tessarel: WIDE.ANS: more than 32750 bytes (reading a line of the display file)";

INSTANTIATE_TEST_SUITE_P(Table, LongestLine,
                         ::testing::Values(LongLine{"RegularFileCallForCall", false, 32750, ""},
                                           LongLine{"RegularFileCallForCallOneByteMore", false,
                                                    32751, kTooLong},
                                           LongLine{"Fifo", true, 32750, ""},
                                           LongLine{"FifoOneByteMore", true, 32751, kTooLong}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace tessarel::reliability
