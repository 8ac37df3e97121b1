#include <string>
#include <vector>

#include "console/console.h"
#include "platform/clock.h"
#include "platform/posix_file_system.h"
#include "platform/posix_speaker.h"
#include "platform/posix_terminal.h"
#include "process/program.h"
#include "strings/memory.h"

int main(int argc, char** argv) {
  using namespace tessarel;
  platform::PosixFileSystem files;
  platform::PosixTerminal terminal;
  platform::SteadyClock clock;
  platform::PosixSpeaker speaker(terminal);
  console::Console console(terminal, clock, speaker, /*snow_check=*/false);
  process::Surroundings surroundings{
      .files = files,
      .console = console,
      .memory = strings::free_store(),
      .arguments = std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
  };
  return process::run_program(surroundings);
}
