// Memory that runs out: every allocation of a whole conversion is made to fail in turn. Each run
// must end with error 7 at a call of the driver, later allocations at the same or a later call,
// leave the RIP name as it was (here: an older RIP file, whole) with no temporary file beside it,
// leave the input files alone, and give back every byte and every handle it took.
#include <gtest/gtest.h>

#include <cstddef>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "conversion/call_sites.h"
#include "support/expected_rip.h"
#include "support/fake_memory.h"
#include "support/observed_run.h"
#include "support/program_under_test.h"
#include "textfile/large_blocks.h"

namespace tessarel::reliability {
namespace {

using testing::ProgramUnderTest;

const char* const kConfig = "art/\r\nMemory Lane\r\n";
const char* const kOldRip = "an older conversion\r\n";

std::string display_file() { return "short\r\n" + std::string(700, 'M') + "\r\n\r\nlast"; }

void populate(ProgramUnderTest& program) {
  program.files.add_directory("art");
  program.files.add_file("TESSAREL.CFG", kConfig);
  program.files.add_file("art/MEM.ANS", display_file());
  program.files.add_file("art/MEM.RIP", kOldRip);
}

// Every location number of the driver's conversion path: every call but the usage message's.
const std::set<unsigned>& driver_locations() {
  static const std::set<unsigned> locations = [] {
    std::set<unsigned> numbers;
    for (const conversion::SiteRow& row : conversion::kCallSites) {
      if (row.step != conversion::Step::showing_the_usage_message) numbers.insert(row.number);
    }
    return numbers;
  }();
  return locations;
}

unsigned location_in(const std::string& report) {
  const std::string marker = " at pgm-ctr: ";
  const std::size_t at = report.find(marker);
  return at == std::string::npos
             ? 0
             : static_cast<unsigned>(std::stoul(report.substr(at + marker.size())));
}

TEST(MemorySweep, EveryFailingAllocationEndsTheRunWithError7AndLeaksNothing) {
  const std::string full = testing::expected_rip("Memory Lane", display_file());
  std::size_t allocations = 0;
  {
    ProgramUnderTest program;
    populate(program);
    testing::FakeMemory memory;
    const auto run = testing::run_observed(program, {"MEM.ANS"}, memory);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(program.files.content("art/MEM.RIP"), full);
    EXPECT_EQ(memory.in_use, 0U);
    allocations = memory.requests;
  }
  ASSERT_GT(allocations, 0U);
  // The calls of the same run without large blocks and a write buffer.
  std::size_t exact_calls = 0;
  {
    ProgramUnderTest program;
    populate(program);
    program.copy_unseen = false;
    ASSERT_EQ(testing::run_observed(program, {"MEM.ANS"}).status, 0);
    exact_calls = program.files.calls().size();
  }

  std::size_t buffers_refused = 0;

  unsigned previous = 0;
  for (std::size_t n = 1; n <= allocations; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations));
    ProgramUnderTest program;
    populate(program);
    testing::FakeMemory memory;
    memory.fail_request = n;
    const auto run = testing::run_observed(program, {"MEM.ANS"}, memory);

    if (memory.refused_size == textfile::kLargeBlockLength ||
        memory.refused_size == textfile::kWriteRecords * sizeof(textfile::WriteRecord)) {
      // A copy's large block or write buffer refused: the copy is made without them, call for
      // call as it is made where another process could watch it.
      ++buffers_refused;
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.console, "");
      EXPECT_EQ(program.files.content("art/MEM.RIP"), full);
      EXPECT_EQ(program.files.calls().size(), exact_calls);
      EXPECT_EQ(program.files.open_handles(), 0U);
      EXPECT_EQ(memory.in_use, 0U) << "memory was not given back";
      continue;
    }
    EXPECT_EQ(run.status, 7);
    const unsigned location = location_in(run.report);
    EXPECT_EQ(run.report, "Error 7 at pgm-ctr: " + std::to_string(location));
    EXPECT_TRUE(driver_locations().contains(location)) << run.report;
    EXPECT_GE(location, previous) << "a later allocation failed at an earlier call";
    if (n == 1) {
      EXPECT_EQ(location, conversion::number_of(conversion::Site::command_tail))
          << "the command tail is the first value made";
    }
    if (n == allocations) {
      EXPECT_EQ(location, conversion::number_of(conversion::Site::read_line))
          << "reading the last line is the last";
    }
    previous = location;

    EXPECT_EQ(program.files.content("art/MEM.RIP"), kOldRip);
    EXPECT_EQ(program.files.paths(),
              (std::vector<std::string>{"TESSAREL.CFG", "art", "art/MEM.ANS", "art/MEM.RIP"}));
    EXPECT_EQ(program.files.content("TESSAREL.CFG"), kConfig);
    EXPECT_EQ(program.files.content("art/MEM.ANS"), display_file());
    EXPECT_EQ(program.files.open_handles(), 0U);
    EXPECT_EQ(memory.in_use, 0U) << "memory was not given back";
  }
  EXPECT_EQ(buffers_refused, 3U) << "the large block, the write buffer and its records";
  std::cout << "[ sweep    ] " << allocations << " runs with one failing allocation\n";
}

}  // namespace
}  // namespace tessarel::reliability
