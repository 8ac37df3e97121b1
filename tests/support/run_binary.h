#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessarel::testing {

struct BinaryRun {
  int exit_status = -1;  // the status passed to exit, or 128 + signal
  std::string standard_output;
  std::string standard_error;
};

struct BinaryOptions {
  std::filesystem::path directory{};
  std::vector<std::string> environment{};  // added to a minimal environment
  std::vector<std::string> wrapper{};      // run through this command (e.g. setpriv ...)
};

// Runs the tessarel binary with these arguments in a session of its own, so it has no
// controlling terminal and its console falls back to standard error.
BinaryRun run_tessarel(const std::vector<std::string>& arguments, const BinaryOptions& options);

}  // namespace tessarel::testing
