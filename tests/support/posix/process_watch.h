#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>

#include "support/posix/run_binary.h"

namespace tessarel::testing {

// Polls a condition until it holds, or the run ends, or ten seconds have passed: a bound for a
// run that has stopped making progress, not a measure of how fast it is.
bool eventually(RunningBinary& run, const std::function<bool()>& condition);

// True when this signal is no longer pending for the process: it has been delivered.
bool delivered(pid_t pid, int signal);

// True when the process has this file open.
bool holds_open(pid_t pid, const std::filesystem::path& file);

}  // namespace tessarel::testing
