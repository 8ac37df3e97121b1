#include "support/observed_run.h"

namespace tessarel::testing {

ObservedRun run_observed(ProgramUnderTest& program, const std::vector<std::string>& arguments,
                         platform::Memory& memory) {
  const ProgramUnderTest::Shown shown = program.run_and_show(arguments, memory);
  ObservedRun run{.status = shown.status, .console = shown.console, .report = {}};
  // The report is the last line shown, and only a report begins with "Error ".
  std::string last = run.console;
  if (last.ends_with('\n')) last.pop_back();
  last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
  if (last.starts_with("Error ")) run.report = last;
  return run;
}

std::string report_text(int number, unsigned location) {
  return "Error " + std::to_string(number) + " at pgm-ctr: " + std::to_string(location);
}

}  // namespace tessarel::testing
