#pragma once

#include <span>

#include "platform/platform.h"

namespace tessarel::program {

// One whole run of the program on a platform, from start-up to its end: the wiring of the
// string space, the channel list, the console, the process and the driver. arguments are those
// after the program's name, as the process was given them. Returns the exit status.
int run_program(platform::Platform& platform, std::span<const char* const> arguments);

}  // namespace tessarel::program
