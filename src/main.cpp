#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/posix_file_system.h"
#include "platform/posix_machine.h"
#include "platform/posix_signals.h"
#include "platform/posix_speaker.h"
#include "platform/posix_standard_output.h"
#include "platform/posix_terminal.h"
#include "platform/posix_user_terminal.h"
#include "process/program.h"
#include "strings/memory.h"

int main(int argc, char** argv) {
  using namespace tessarel;
  platform::PosixFileSystem files;
  platform::PosixMachine machine;
  platform::PosixTerminal terminal;
  platform::SteadyClock clock;
  platform::PosixSpeaker speaker(terminal);
  // A signal that ends the run gives the cursor back where the console draws it.
  platform::PosixSignals signals(terminal.descriptor());
  platform::PosixUserTerminal user_terminal(terminal);
  platform::PosixStandardOutput standard_output;
  process::Surroundings surroundings{
      .files = files,
      .memory = strings::free_store(),
      .machine = machine,
      .signals = signals,
      .terminal = user_terminal,
      .standard_output = standard_output,
      .open_console = [&] { return std::make_unique<console::Console>(terminal, clock, speaker); },
      .arguments = std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
      .environment = platform::environment_entries(),
  };
  return process::run_program(surroundings);
}
