#include "support/observed_run.h"

#include <utility>

#include "support/plain_report.h"

namespace tessarel::testing {

ObservedRun run_observed(ProgramUnderTest& program, const std::vector<std::string>& arguments,
                         platform::Memory& memory) {
  const ProgramUnderTest::Shown shown = program.run_and_show(arguments, memory);
  // The test platform has no screen, so a report comes last, with the line that explains it.
  PlainReport split = split_plain_report(shown.console);
  return ObservedRun{.status = shown.status,
                     .console = shown.console,
                     .report = std::move(split.report),
                     .explanation = std::move(split.explanation)};
}

std::string report_text(int number, unsigned location) {
  return "Error " + std::to_string(number) + " at pgm-ctr: " + std::to_string(location);
}

}  // namespace tessarel::testing
