#include "process/program.h"

#include "conversion/command_tail.h"
#include "conversion/driver.h"
#include "process/exit_status.h"
#include "process/process.h"
#include "strings/string_space.h"
#include "textfile/channel_list.h"

namespace tessarel::process {

int run_program(Surroundings& surroundings) {
  const std::string command_line = conversion::join_arguments(surroundings.arguments);
  strings::StringSpace space(surroundings.memory);
  textfile::ChannelList channels(surroundings.files, surroundings.memory);
  Process process(channels, surroundings.console);
  conversion::Driver driver(process, surroundings.console, channels, space, command_line);
  try {
    try {
      driver.run();
    } catch (const RunTimeError& error) {
      process.report(error);
    }
  } catch (const ProcessEnd& end) {
    return end.status;
  }
  return kConverted;  // not reached: every path ends through the orderly end
}

}  // namespace tessarel::process
