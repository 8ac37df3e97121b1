// The copy while nobody can watch: lines the large block holds whole go across without a string
// value each.
#include <gtest/gtest.h>

#include <string>

#include "support/expected_rip.h"
#include "support/fake_memory.h"
#include "support/program_under_test.h"

namespace tessarel::textfile {
namespace {

struct Copied {
  int status = -1;
  std::string rip;
  int allocations = 0;
};

// A conversion of `lines` lines, some ended by CR LF, some by a lone CR, some empty.
Copied convert(int lines, bool unseen) {
  std::string display;
  for (int i = 0; i < lines; ++i) {
    display += i % 5 == 4 ? "" : "\x1b[1;3" + std::to_string(i % 8) + "m line " + std::to_string(i);
    display += i % 3 == 2 ? "\r" : "\r\n";
  }
  testing::ProgramUnderTest program;
  program.copy_unseen = unseen;
  program.files.add_file("TESSAREL.CFG", "\r\nT\r\n");
  program.files.add_file("ART.ANS", display);
  testing::FakeMemory memory;
  Copied copied;
  copied.status = program.run({"ART.ANS"}, memory);
  copied.rip = program.files.content("ART.RIP");
  copied.allocations = memory.allocations;
  EXPECT_EQ(copied.rip, testing::expected_rip("T", [&] {
              std::string written;
              for (char byte : display) {
                if (byte == '\r') {
                  written += "\r\n";
                } else if (byte != '\n') {
                  written += byte;
                }
              }
              return written;
            }()));
  return copied;
}

TEST(HeldLines, AreCopiedWithoutAnAllocationPerLine) {
  const Copied few = convert(10, true);
  const Copied many = convert(2000, true);
  EXPECT_EQ(few.status, 0);
  EXPECT_EQ(many.status, 0);
  EXPECT_EQ(many.allocations, few.allocations);
  // Call for call, every line is a string value of its own (the empty ones excepted).
  EXPECT_GT(convert(2000, false).allocations, convert(10, false).allocations + 1000);
}

// A file from a Unix editor: every LF ends a line, and each line needs its CR added.
TEST(HeldLines, EndedByLineFeedsAreCopiedWithoutAnAllocationPerLine) {
  const auto allocations = [](int lines) {
    std::string display;
    std::string written;
    for (int i = 0; i < lines; ++i) {
      display += "line " + std::to_string(i) + "\n";
      written += "line " + std::to_string(i) + "\r\n";
    }
    testing::ProgramUnderTest program;
    program.files.add_file("TESSAREL.CFG", "\r\nT\r\n");
    program.files.add_file("UNIX.TXT", display);
    testing::FakeMemory memory;
    EXPECT_EQ(program.run({"UNIX.TXT"}, memory), 0);
    EXPECT_EQ(program.files.content("UNIX.RIP"), testing::expected_rip("T", written));
    return memory.allocations;
  };
  EXPECT_EQ(allocations(2000), allocations(10));
}

}  // namespace
}  // namespace tessarel::textfile
