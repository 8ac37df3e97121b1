// A display file that another process changes while it is being converted. The input channel reads
// its block afresh at the read position before every use, so the conversion copies what the file
// holds at the moment each line is read: appended lines are copied, and a file cut short ends the
// copy where it now ends. The changes are made between two platform calls of the run, timed by the
// RIP file's writes, which only a copy made without large blocks and a write buffer shows: with
// them, no other process can know how far the copy has come (the RIP file has no name yet).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/expected_rip.h"
#include "support/observed_run.h"
#include "support/program_under_test.h"

namespace tessarel::reliability {
namespace {

using testing::expected_rip;
using testing::ProgramUnderTest;
using testing::run_observed;
using Call = testing::VirtualFileSystem::Call;
using testing::FileOperation;

constexpr int kHeaderWrites = 10;

// Ten lines of 50 bytes each, CR LF included.
std::string ten_lines() {
  std::string bytes;
  for (int i = 0; i < 10; ++i) {
    const std::string text = "line " + std::to_string(i) + " ";
    bytes += text + std::string(48 - text.size(), '.') + "\r\n";
  }
  return bytes;
}

class SharedDisplayFile : public ::testing::Test {
 protected:
  void SetUp() override {
    program.files.add_file("TESSAREL.CFG", "\r\nT\r\n");
    program.copy_unseen = false;
  }

  // Runs `change` once, just before the n-th write of a copied line (header writes not counted).
  void before_copy_write(int n, const std::function<void()>& change) {
    program.files.before_call = [n, writes = 0, change](const Call& call) mutable {
      if (call.operation == FileOperation::write && ++writes == kHeaderWrites + n) change();
    };
  }

  ProgramUnderTest program;
};

TEST_F(SharedDisplayFile, LinesAppendedDuringTheConversionAreCopied) {
  program.files.add_file("GROW.ANS", "first\r\nsecond");
  // While "first" is written, a line end for "second" and two more lines arrive; while the last
  // of them is written, a line without a line end.
  std::string& content = program.files.mutable_content("GROW.ANS");
  program.files.before_call = [&, writes = 0](const Call& call) mutable {
    if (call.operation != FileOperation::write) return;
    ++writes;
    if (writes == kHeaderWrites + 1) content += " and more\r\nthird\r\nfourth\r\n";
    if (writes == kHeaderWrites + 8) content += "tail";
  };
  const auto run = run_observed(program, {"GROW.ANS"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(program.files.content("GROW.RIP"),
            expected_rip("T", "first\r\nsecond and more\r\nthird\r\nfourth\r\ntail"));
  EXPECT_EQ(program.files.open_handles(), 0U);
}

TEST_F(SharedDisplayFile, AFileCutShortEndsTheCopyWhereItNowEnds) {
  const std::string original = ten_lines();
  struct Case {
    std::size_t cut_to;
    std::string copied;  // the display file's bytes that reach the RIP file
  };
  // The cut comes while line 2 (bytes 100 to 149) is written, when the channel has read to byte
  // 150; the block it read for that line holds bytes 100 to 227.
  const Case cases[] = {
      {0, original.substr(0, 150)},    // behind the read position: the copy simply ends
      {120, original.substr(0, 150)},  // inside the line already read
      {150, original.substr(0, 150)},  // right at the read position
      {175, original.substr(0, 175)},  // inside the next line: that part is a last line
      {300, original.substr(0, 300)},  // behind the block the channel holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut_to);
    ProgramUnderTest fresh;
    fresh.files.add_file("TESSAREL.CFG", "\r\nT\r\n");
    fresh.files.add_file("CUT.ANS", original);
    fresh.copy_unseen = false;
    fresh.files.before_call = [&, writes = 0](const Call& call) mutable {
      if (call.operation == FileOperation::write && ++writes == kHeaderWrites + 5) {
        fresh.files.mutable_content("CUT.ANS").resize(c.cut_to);
      }
    };
    const auto run = run_observed(fresh, {"CUT.ANS"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(fresh.files.content("CUT.RIP"), expected_rip("T", c.copied));
    EXPECT_EQ(fresh.files.open_handles(), 0U);
  }
}

TEST_F(SharedDisplayFile, AnEndOfDataByteWrittenAheadOfTheReaderEndsTheCopy) {
  std::string original = ten_lines();
  program.files.add_file("STOP.ANS", original);
  before_copy_write(1, [&] { program.files.mutable_content("STOP.ANS")[120] = '\x1a'; });
  const auto run = run_observed(program, {"STOP.ANS"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(program.files.content("STOP.RIP"), expected_rip("T", original.substr(0, 120)));
}

}  // namespace
}  // namespace tessarel::reliability
