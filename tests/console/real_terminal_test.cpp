// The console on a real terminal: the test binary runs itself inside a detached tmux session,
// with its standard output sent to a file and its standard error, where the console draws, the
// pane, and the pane is read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "console/console.h"
#include "platform/clock.h"
#include "platform/posix_speaker.h"
#include "platform/posix_terminal.h"

namespace tessarel::console {
namespace {

constexpr const char* kChildVariable = "TESSAREL_CONSOLE_TMUX_CHILD";

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return out;
  }
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    out.append(buffer, got);
  }
  ::pclose(pipe);
  return out;
}

std::string self() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

// Runs only inside the tmux pane that the test below starts.
TEST(ConsoleOnRealTerminal, DrawInPane) {
  const char* done = std::getenv(kChildVariable);
  if (done == nullptr) {
    GTEST_SKIP() << "runs inside tmux only";
  }
  platform::PosixTerminal terminal;
  platform::SteadyClock clock;
  platform::PosixSpeaker speaker(terminal);
  Console console(terminal, clock, speaker);
  console.clear_screen();
  console.set_colour(14, 0);
  console.print_text("YOU NEED TO SPECIFY A FILENAME TO CONVERT ON THE COMMAND LINE!");
  console.end_print_line();
  console.print_text("\x08\xb0\xdb");
  console.begin_report();
  console.write_report_text("Error 53");
  console.write_report_text(" at pgm-ctr: 257");
  console.finish();
  std::ofstream(done) << "done\n";
}

TEST(ConsoleOnRealTerminal, PaneShowsTheScreenAndStandardOutputGetsNothing) {
  if (std::getenv(kChildVariable) != nullptr) {
    GTEST_SKIP();
  }
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no tmux";
  }
  const std::string socket = "tessarel-console-test-" + std::to_string(::getpid());
  const std::string marker = "/tmp/" + socket + ".done";
  const std::string captured_stdout = "/tmp/" + socket + ".stdout";
  std::remove(marker.c_str());
  const std::string tmux = "tmux -L " + socket + " -f /dev/null ";
  const std::string child = "env " + std::string(kChildVariable) + "=" + marker +
                            " LANG=C.UTF-8 LC_ALL=C.UTF-8 " + self() +
                            " --gtest_filter=ConsoleOnRealTerminal.DrawInPane >" + captured_stdout +
                            "; sleep 30";
  ASSERT_EQ(std::system((tmux + "new-session -d -x 80 -y 25 '" + child + "'").c_str()), 0);
  for (int i = 0; i < 100 && ::access(marker.c_str(), F_OK) != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::string plain = run(tmux + "capture-pane -p");
  const std::string coloured = run(tmux + "capture-pane -p -e");
  const std::string cursor = run(tmux + "display -p '#{cursor_y},#{cursor_x},#{cursor_flag}'");
  std::system((tmux + "kill-server").c_str());
  std::ifstream stdout_file(captured_stdout);
  const std::string child_stdout((std::istreambuf_iterator<char>(stdout_file)),
                                 std::istreambuf_iterator<char>());
  std::remove(marker.c_str());
  std::remove(captured_stdout.c_str());

  EXPECT_EQ(plain.substr(0, plain.find("\n\n")),
            "YOU NEED TO SPECIFY A FILENAME TO CONVERT ON THE COMMAND LINE!\n"
            "\u25D8\u2591\u2588\n"
            "Error 53 at pgm-ctr: 257");
  EXPECT_NE(coloured.find("\x1b[93m"), std::string::npos) << coloured;  // yellow
  // Zero-based: after the report, which ends in row 3, column 25, the cursor is visible at the
  // start of row 4, where a prompt would follow.
  EXPECT_EQ(cursor, "3,0,1\n");
  // The child's gtest report went to its standard output; the console's text did not.
  EXPECT_EQ(child_stdout.find("YOU NEED"), std::string::npos);
}

}  // namespace
}  // namespace tessarel::console
