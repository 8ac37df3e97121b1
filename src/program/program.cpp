#include "program/program.h"

#include "console/console.h"
#include "conversion/command_tail.h"
#include "conversion/driver.h"
#include "errors/exit_status.h"
#include "errors/run_time_error.h"
#include "process/environment_overrides.h"
#include "process/process.h"
#include "process/start_up.h"
#include "program/options.h"
#include "strings/string_space.h"
#include "textfile/channel_list.h"

namespace tessarel::program {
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

int run_program(platform::Platform& platform, const std::vector<std::string>& arguments) {
  // --help and --version answer on standard output and touch nothing else: no screen, no file.
  if (const auto answer = answer_to_option(arguments)) {
    platform.standard_output().write(*answer);
    return kOptionAnswered;
  }

  // Start-up: the command tail and environment, the overrides, what the machine offers.
  const std::string command_line = conversion::join_arguments(arguments);
  // The overrides are read as start-up has always read them; nothing here acts on them.
  static_cast<void>(process::look_up_overrides(platform.environment()));
  const process::ProcessFacts facts = process::learn_facts(platform.machine());
  const SignalsTaken taken(platform.signals());

  if (const auto message = process::failed_start_up_check(facts)) {
    platform.standard_output().write(*message);
    return kStartUpFailed;  // the signals are given back on the way out
  }

  // The state the run relies on: empty string space and channel list, the console as the screen
  // is now. The screen is left alone until the checks have passed.
  strings::StringSpace space(platform.memory());
  textfile::ChannelList channels(platform.files(), platform.memory());
  console::Console console(platform.console_terminal(), platform.clock(), platform.speaker(),
                           platform.memory());
  process::Process process(channels, console, platform.signals(), platform.user_terminal());
  console.set_break_check([&process] { process.break_check(); });
  conversion::Driver driver(process, console, channels, space, command_line);

  // A break requested during start-up is forgotten; one from now on ends the run at the next
  // break check.
  platform.signals().clear_break_request();
  try {
    try {
      driver.run();
    } catch (const RunTimeError& error) {
      process.report(error, driver.failed_step());
    }
  } catch (const process::ProcessEnd& end) {
    return end.status;
  }
  return kConverted;  // not reached: every path ends through the orderly end
}

}  // namespace tessarel::program
