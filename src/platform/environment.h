#pragma once

#include <string>
#include <vector>

namespace tessarel::platform {

// The process's environment as "NAME=value" entries, in the order the system keeps them.
std::vector<std::string> environment_entries();

}  // namespace tessarel::platform
