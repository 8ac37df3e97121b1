#include "program/program.h"

#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "console/console.h"
#include "conversion/column_follower.h"
#include "conversion/command_tail.h"
#include "conversion/driver.h"
#include "errors/error_numbers.h"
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

// The parts of one run, made once the start-up checks have passed: the command line, empty
// string space and channel list, the console as the screen is now, the process and the driver.
struct RunParts {
  RunParts(platform::Platform& platform, std::span<const char* const> arguments, int columns)
      : command_line(conversion::join_arguments(arguments)),
        space(platform.memory()),
        channels(platform.files(), platform.memory(), platform.may_copy_unseen()),
        console(platform.console_terminal(), platform.clock(), platform.speaker(),
                platform.memory()),
        process(channels, console, platform.signals(), platform.user_terminal()),
        driver(process, console, channels, space, command_line,
               conversion::arguments_in_tail(arguments), conversion::ColumnFollower(columns)) {
    console.set_break_check([this] { process.break_check(); });
  }
  RunParts(const RunParts&) = delete;
  RunParts& operator=(const RunParts&) = delete;

  std::string command_line;
  strings::StringSpace space;
  textfile::ChannelList channels;
  console::Console console;
  process::Process process;
  conversion::Driver driver;
};

}  // namespace

int run_program(platform::Platform& platform, std::span<const char* const> arguments) {
  // --help and --version answer on standard output and touch nothing else: no screen, no file.
  if (const auto answer = answer_to_option(arguments)) {
    if (const int error = platform.standard_output().write(*answer); error != 0) {
      // An answer that did not arrive is no answer: a full disk, a closed pipe.
      std::string line = "tessarel: write error: ";
      line += std::strerror(error);
      line += '\n';
      static_cast<void>(platform.standard_error().write(line));
      return kAnswerNotWritten;
    }
    return kOptionAnswered;
  }

  // Start-up takes no memory until its checks have passed: the command tail and the environment
  // are read where the process was given them, and the machine's facts need none. So a process
  // short of memory reaches the memory check and says "Program too big".
  // A width to fit the lines to that is no width ends the run before anything is touched.
  const process::ColumnsSetting columns = process::look_up_columns(platform.environment());
  if (!columns.refused.empty()) {
    platform::StandardOutput& error = platform.standard_error();
    error.write("tessarel: ");
    error.write(columns.refused);
    static_assert(conversion::kMaxFittedColumns == 82, "the message names the widest");
    error.write(": not a column count from 1 to 82\n");
    return kSettingRefused;
  }
  const process::ProcessFacts facts = process::learn_facts(platform.machine());
  const SignalsTaken taken(platform.signals());

  if (const auto message = process::failed_start_up_check(facts)) {
    platform.standard_output().write(*message);
    return kStartUpFailed;  // the signals are given back on the way out
  }

  // Memory that the system will not give to the parts of the run is memory the checks did not
  // find after all. The screen is left alone until the parts are made.
  std::optional<RunParts> run;
  try {
    run.emplace(platform, arguments, columns.columns);
  } catch (const std::bad_alloc&) {
    platform.standard_output().write(process::kProgramTooBig);
    return kStartUpFailed;
  }

  // A break requested during start-up is forgotten; one from now on ends the run at the next
  // break check.
  platform.signals().clear_break_request();
  try {
    try {
      return run->driver.run();
    } catch (RunTimeError& error) {
      run->driver.explain(error);
      run->process.report(error);
    }
  } catch (const process::ProcessEnd& end) {
    return end.status;
  } catch (const std::bad_alloc&) {
    // The report or the orderly end found no memory for the screen: the run ends out of memory,
    // its channels, console and signals given back as the parts go.
    return errors::kOutOfMemory;
  }
  return kConverted;  // not reached: the report ends through the orderly end
}

}  // namespace tessarel::program
