#include "process/process.h"

#include <new>
#include <string>

#include "errors/exit_status.h"
#include "process/explanation.h"

namespace tessarel::process {

// What else a run keeps (string space, the program's variables, the channel list) is made fresh
// and empty for each run before the driver starts, so there is nothing more to clear here.
void Process::main_program_start() { break_check(); }

void Process::break_check() {
  if (!signals_.break_requested()) {
    return;
  }
  signals_.clear_break_request();
  terminal_.discard_pending_input();
  end_in_the_middle(kBreakRequested);
}

int Process::orderly_end(int status) {
  console_.wait_for_tones();
  // A failure to close is not reported: the run is over either way.
  static_cast<void>(channels_.close_all());
  console_.finish();
  terminal_.restore_modes();
  signals_.give_back();
  return status;
}

void Process::end_in_the_middle(int status) { throw ProcessEnd{orderly_end(status)}; }

void Process::report(const RunTimeError& error) {
  console_.begin_report();
  console_.write_report_text("Error");
  console_.write_report_text(" " + std::to_string(error.number()));
  if (error.location() != 0) {
    console_.write_report_text(" at pgm-ctr:");
    console_.write_report_text(" " + std::to_string(error.location()));
  }
  try {
    console_.add_note(explanation(error, error.file(), error.action()));
  } catch (const std::bad_alloc&) {  // NOLINT(bugprone-empty-catch): the report stands alone
  }
  end_in_the_middle(error.number());
}

}  // namespace tessarel::process
