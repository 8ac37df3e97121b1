#pragma once

#include "console/console.h"
#include "conversion/process_services.h"
#include "errors/run_time_error.h"
#include "platform/signals.h"
#include "platform/user_terminal.h"
#include "textfile/channel_list.h"

namespace tessarel::process {

// Thrown once the orderly end has given everything back, where a run ends in the middle of the
// program (an error report, a break): the process is to end with this status. Only the top of the
// program catches it.
struct ProcessEnd {
  int status;
};

// The life of a run around the conversion: its start, the break check, the error report and the
// orderly end that every path finishes with.
class Process final : public conversion::ProcessServices {
 public:
  Process(textfile::ChannelList& channels, console::Console& console, platform::Signals& signals,
          platform::UserTerminal& terminal) noexcept
      : channels_(channels), console_(console), signals_(signals), terminal_(terminal) {}

  // The program's first call: a break requested since start-up ends the run here.
  void main_program_start() override;
  // Returns at once unless a break is requested; then forgets the request and the keys typed
  // ahead, and ends the run without writing anything.
  void break_check();
  // Closes what is still open, gives the cursor, the terminal's modes and the signals back and
  // returns this status, with which the run ends.
  int orderly_end(int status) override;
  // Shows "Error N at pgm-ctr: L" (without the location when it is 0) on the line after the
  // cursor's and ends the run with the error number as its status. A line in words follows on the
  // next row: the file involved and the step that failed, as the error names them.
  [[noreturn]] void report(const RunTimeError& error);

 private:
  [[noreturn]] void end_in_the_middle(int status);

  textfile::ChannelList& channels_;
  console::Console& console_;
  platform::Signals& signals_;
  platform::UserTerminal& terminal_;
};

}  // namespace tessarel::process
