#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/environment.h"
#include "platform/posix_file_system.h"
#include "platform/posix_machine.h"
#include "platform/posix_signals.h"
#include "platform/posix_standard_output.h"
#include "platform/posix_user_terminal.h"
#include "process/program.h"
#include "strings/memory.h"

int main(int argc, char** argv) {
  namespace platform = tessarel::platform;
  platform::PosixFileSystem files;
  platform::PosixMachine machine;
  // The console shows what it prints on standard error, so that is where the cursor is given
  // back when a signal ends the run.
  platform::PosixSignals signals(STDERR_FILENO);
  platform::PosixUserTerminal terminal;
  platform::PosixStandardOutput standard_output;
  tessarel::process::Surroundings surroundings{
      .files = files,
      .memory = tessarel::strings::free_store(),
      .machine = machine,
      .signals = signals,
      .terminal = terminal,
      .standard_output = standard_output,
      .open_console =
          [](bool /*snow_check*/) { return std::make_unique<tessarel::console::Console>(); },
      .arguments = std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
      .environment = platform::environment_entries(),
  };
  return tessarel::process::run_program(surroundings);
}
