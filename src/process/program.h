#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/file_system.h"
#include "platform/machine.h"
#include "platform/signals.h"
#include "platform/standard_output.h"
#include "platform/user_terminal.h"
#include "strings/memory.h"

namespace tessarel::process {

// What a run is given from outside: the platform's services, the command line and the
// environment.
struct Surroundings {
  platform::FileSystem& files;
  strings::Memory& memory;
  platform::Machine& machine;
  platform::Signals& signals;
  platform::UserTerminal& terminal;
  platform::StandardOutput& standard_output;  // for a failed start-up check's message
  // Makes the console once start-up has passed its checks: the screen is left alone until then.
  std::function<std::unique_ptr<console::Console>()> open_console;
  std::vector<std::string> arguments;    // after the program's name
  std::vector<std::string> environment;  // "NAME=value" entries
};

// One whole run of the program, from start-up to its end; returns the exit status.
int run_program(Surroundings& surroundings);

}  // namespace tessarel::process
