#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tessarel::testing {

class TempDir;

struct BinaryRun {
  int exit_status = -1;  // the status passed to exit, or 128 + signal
  bool timed_out = false;
  std::string standard_output;
  std::string standard_error;
};

struct BinaryOptions {
  std::filesystem::path directory{};
  std::vector<std::string> environment{};  // added to a minimal environment
  std::vector<std::string> wrapper{};      // run through this command (e.g. setpriv ...)
  std::string standard_error_path{};       // a file or device instead of the captured stream
  std::filesystem::path binary{};          // another copy of the binary, when set
};

// A started binary. Destroying it ends the process if it is still running.
class RunningBinary {
 public:
  RunningBinary(pid_t pid, std::unique_ptr<TempDir> capture);
  RunningBinary(const RunningBinary&) = delete;
  RunningBinary& operator=(const RunningBinary&) = delete;
  ~RunningBinary();

  [[nodiscard]] pid_t pid() const { return pid_; }
  // True once the process has ended (it is then reaped, and wait returns at once).
  bool ended();
  // Waits for the end; after the limit the process is killed and the run marked as timed out.
  BinaryRun wait(std::chrono::milliseconds limit = std::chrono::seconds(20));

 private:
  pid_t pid_;
  std::unique_ptr<TempDir> capture_;
  bool reaped_ = false;
  int status_ = 0;
};

// Starts the tessarel binary with these arguments in a session of its own, so it has no
// controlling terminal and its console falls back to standard error.
std::unique_ptr<RunningBinary> start_tessarel(const std::vector<std::string>& arguments,
                                              const BinaryOptions& options);

// Runs it to its end.
BinaryRun run_tessarel(const std::vector<std::string>& arguments, const BinaryOptions& options);

// Options that run the binary in `dir` as an ordinary user (65534) where the test runs as root,
// who ignores permission bits: through setpriv, with a copy of the binary in `dir` that the user
// can reach wherever the build tree lies. Elsewhere the binary runs as it is, as the test's user.
BinaryOptions as_ordinary_user(const TempDir& dir);

}  // namespace tessarel::testing
