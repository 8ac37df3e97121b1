#include "process/program.h"

#include "conversion/command_tail.h"
#include "conversion/driver.h"
#include "errors/exit_status.h"
#include "process/environment_overrides.h"
#include "process/process.h"
#include "process/start_up.h"
#include "strings/string_space.h"
#include "textfile/channel_list.h"

namespace tessarel::process {
namespace {

// The signals stay taken over from start-up until the orderly end gives them back; should the run
// leave any other way, they are given back here.
class SignalsTaken {
 public:
  explicit SignalsTaken(platform::Signals& signals) noexcept : signals_(signals) {
    signals_.take_over();
  }
  SignalsTaken(const SignalsTaken&) = delete;
  SignalsTaken& operator=(const SignalsTaken&) = delete;
  ~SignalsTaken() { signals_.give_back(); }

 private:
  platform::Signals& signals_;
};

}  // namespace

int run_program(Surroundings& surroundings) {
  // Start-up: the command tail and environment, the overrides, what the machine offers.
  const std::string command_line = conversion::join_arguments(surroundings.arguments);
  // The overrides are read as start-up has always read them; nothing here acts on them.
  static_cast<void>(look_up_overrides(surroundings.environment));
  const ProcessFacts facts = learn_facts(surroundings.machine);
  const SignalsTaken taken(surroundings.signals);

  if (const auto message = failed_start_up_check(facts)) {
    surroundings.standard_output.write(*message);
    return kStartUpFailed;  // the signals are given back on the way out
  }

  // The state the run relies on: empty string space and channel list, the console as the screen
  // is now.
  strings::StringSpace space(surroundings.memory);
  textfile::ChannelList channels(surroundings.files, surroundings.memory);
  const std::unique_ptr<console::Console> console = surroundings.open_console();
  Process process(channels, *console, surroundings.signals, surroundings.terminal);
  console->set_break_check([&process] { process.break_check(); });
  conversion::Driver driver(process, *console, channels, space, command_line);

  // A break requested during start-up is forgotten; one from now on ends the run at the next
  // break check.
  surroundings.signals.clear_break_request();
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
