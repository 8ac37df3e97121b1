#include "support/posix/process_watch.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace tessarel::testing {

namespace fs = std::filesystem;

bool eventually(RunningBinary& run, const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) {
      return true;
    }
    if (run.ended()) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

bool delivered(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const unsigned long long bit = 1ULL << (signal - 1);
  std::string line;
  bool found = false;
  while (std::getline(status, line)) {
    if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) {
      found = true;
      if ((std::stoull(line.substr(7), nullptr, 16) & bit) != 0) {
        return false;
      }
    }
  }
  return found;
}

bool holds_open(pid_t pid, const fs::path& file) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    if (fs::read_symlink(entry.path(), error) == file) {
      return true;
    }
  }
  return false;
}

}  // namespace tessarel::testing
