#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tessarel::program {

// One whole run of the program on a platform, from start-up to its end: the wiring of the
// string space, the channel list, the console, the process and the driver. arguments are those
// after the program's name. Returns the exit status.
int run_program(platform::Platform& platform, const std::vector<std::string>& arguments);

}  // namespace tessarel::program
