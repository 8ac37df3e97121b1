#pragma once

#include "console/console.h"
#include "process/run_time_error.h"
#include "textfile/channel_list.h"

namespace tessarel::process {

// Thrown by the orderly end once everything is given back: the process is to end with this
// status. Only the top of the program catches it.
struct ProcessEnd {
  int status;
};

// The life of a run around the conversion: its start, the error report and the orderly end that
// every path finishes with.
class Process {
 public:
  Process(textfile::ChannelList& channels, console::Console& console) noexcept
      : channels_(channels), console_(console) {}

  // The program's first call: clears what a run keeps.
  void main_program_start();
  // Closes what is still open, gives the terminal back and ends the run with this status.
  [[noreturn]] void orderly_end(int status);
  // Shows "Error N at pgm-ctr: L" and ends the run with the error number as its status.
  [[noreturn]] void report(const RunTimeError& error);

 private:
  textfile::ChannelList& channels_;
  console::Console& console_;
};

}  // namespace tessarel::process
