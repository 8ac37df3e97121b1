#include "process/process.h"

#include <string>

namespace tessarel::process {

void Process::main_program_start() {}

void Process::orderly_end(int status) {
  // A failure to close is not reported: the run is over either way.
  static_cast<void>(channels_.close_all());
  console_.finish();
  throw ProcessEnd{status};
}

void Process::report(const RunTimeError& error) {
  console_.begin_report();
  console_.write_report_text("Error " + std::to_string(error.number()));
  if (error.location() != 0) {
    console_.write_report_text(" at pgm-ctr: " + std::to_string(error.location()));
  }
  orderly_end(error.number());
}

}  // namespace tessarel::process
