#include "support/posix/run_binary.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "support/temp_dir.h"

namespace tessarel::testing {

std::unique_ptr<RunningBinary> start_tessarel(const std::vector<std::string>& arguments,
                                              const BinaryOptions& options) {
  auto capture = std::make_unique<TempDir>();
  const std::string out_path = (capture->path() / "stdout").string();
  const std::string err_path = options.standard_error_path.empty()
                                   ? (capture->path() / "stderr").string()
                                   : options.standard_error_path;

  std::vector<std::string> command = options.wrapper;
  command.emplace_back(options.binary.empty() ? std::string(TESSAREL_BINARY)
                                              : options.binary.string());
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (std::string& word : command) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  std::vector<std::string> environment = {"PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LANG=C.UTF-8"};
  // Under strace the program is traced, and a sanitized build's leak check cannot work then: it
  // would end the run with status 1. The untraced runs keep the leak check.
  if (!options.wrapper.empty() && options.wrapper.front() == "strace") {
    environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
  }
  environment.insert(environment.end(), options.environment.begin(), options.environment.end());
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& entry : environment) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY, 0600);
  if (!options.directory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

  pid_t child = 0;
  const int error = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    throw std::runtime_error("cannot start " + command.front());
  }
  return std::make_unique<RunningBinary>(child, std::move(capture));
}

RunningBinary::RunningBinary(pid_t pid, std::unique_ptr<TempDir> capture)
    : pid_(pid), capture_(std::move(capture)) {}

RunningBinary::~RunningBinary() {
  if (!ended()) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, &status_, 0) < 0) {
    }
  }
}

bool RunningBinary::ended() {
  if (!reaped_) {
    reaped_ = waitpid(pid_, &status_, WNOHANG) == pid_;
  }
  return reaped_;
}

BinaryRun RunningBinary::wait(std::chrono::milliseconds limit) {
  BinaryRun run;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ended()) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      run.timed_out = true;
      while (waitpid(pid_, &status_, 0) < 0) {
      }
      reaped_ = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  run.exit_status = WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  run.standard_output = read_file(capture_->path() / "stdout");
  if (std::filesystem::exists(capture_->path() / "stderr")) {
    run.standard_error = read_file(capture_->path() / "stderr");
  }
  return run;
}

BinaryRun run_tessarel(const std::vector<std::string>& arguments, const BinaryOptions& options) {
  return start_tessarel(arguments, options)->wait();
}

BinaryOptions as_ordinary_user(const TempDir& dir) {
  BinaryOptions options{.directory = dir.path()};
  if (::geteuid() == 0) {
    options.binary = dir.path() / "tessarel";
    std::filesystem::copy_file(TESSAREL_BINARY, options.binary);
    options.wrapper = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  }
  return options;
}

}  // namespace tessarel::testing
