#pragma once

#include <string>
#include <vector>

#include "platform/memory.h"
#include "support/program_under_test.h"

namespace tessarel::testing {

// A whole run of the program as its user sees it: how it ended and what the console showed.
struct ObservedRun {
  int status = -1;
  std::string console;  // every line the console wrote, each ended by "\n"
  std::string report;   // the error report ("Error N at pgm-ctr: L"), or empty when none was shown
  std::string explanation;  // the line in words after the report ("tessarel: ...")
};

// Runs the program on its in-memory file system and records the lines its console showed on the
// fake terminal. This is the one place that knows how a report reaches the user.
ObservedRun run_observed(ProgramUnderTest& program, const std::vector<std::string>& arguments,
                         platform::Memory& memory = platform::free_store());

// The report that a run-time error with this number and location shows.
std::string report_text(int number, unsigned location);

}  // namespace tessarel::testing
