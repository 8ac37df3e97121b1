#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "platform/file_system.h"
#include "strings/memory.h"

namespace tessarel::process {

// What a run is given from outside: the platform's services and the command line.
struct Surroundings {
  platform::FileSystem& files;
  console::Console& console;
  strings::Memory& memory;
  std::vector<std::string> arguments;  // after the program's name
};

// One whole run of the program; returns the exit status.
int run_program(Surroundings& surroundings);

}  // namespace tessarel::process
