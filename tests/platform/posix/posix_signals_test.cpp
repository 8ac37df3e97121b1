#include "platform/posix/posix_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace tessarel::platform {
namespace {

extern "C" void previous_handler(int /*signal*/) {}

struct sigaction disposition(int signal) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current;
}

void set_disposition(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// The dispositions the test process had, put back after each test.
class PosixSignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::size_t i = 0; i < kAll.size(); ++i) {
      saved_[i] = disposition(kAll[i]);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < kAll.size(); ++i) {
      sigaction(kAll[i], &saved_[i], nullptr);
    }
  }

 private:
  static constexpr std::array<int, 6> kAll = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};
  std::array<struct sigaction, kAll.size()> saved_{};
};

TEST_F(PosixSignalsTest, TheInterruptKeyOnlySetsTheBreakRequest) {
  PosixSignals signals(nullptr);
  signals.take_over();
  signals.clear_break_request();
  EXPECT_FALSE(signals.break_requested());
  ASSERT_EQ(raise(SIGINT), 0);  // the process would end here without the handler
  EXPECT_TRUE(signals.break_requested());
  EXPECT_TRUE(signals.break_requested()) << "the request stays until it is cleared";
  signals.clear_break_request();
  EXPECT_FALSE(signals.break_requested());
  EXPECT_NE(disposition(SIGINT).sa_flags & SA_RESTART, 0) << "a blocked read carries on";
  signals.give_back();
}

TEST_F(PosixSignalsTest, GiveBackRestoresWhatWasThereAndIgnoredSignalsStayIgnored) {
  for (const int signal : PosixSignals::kHandled) {
    set_disposition(signal, previous_handler);
  }
  set_disposition(SIGHUP, SIG_IGN);  // as a parent running us under nohup would

  PosixSignals signals(nullptr);
  signals.take_over();
  for (const int signal : {SIGINT, SIGTERM, SIGQUIT}) {
    EXPECT_NE(disposition(signal).sa_handler, previous_handler) << signal;
  }
  EXPECT_EQ(disposition(SIGHUP).sa_handler, SIG_IGN);

  signals.give_back();
  for (const int signal : {SIGINT, SIGTERM, SIGQUIT}) {
    EXPECT_EQ(disposition(signal).sa_handler, previous_handler) << signal;
  }
  EXPECT_EQ(disposition(SIGHUP).sa_handler, SIG_IGN);
  signals.give_back();  // a second time changes nothing
  EXPECT_EQ(disposition(SIGTERM).sa_handler, previous_handler);
}

TEST_F(PosixSignalsTest, AClosedPipeAndTheFileSizeLimitAreIgnoredUntilGivenBack) {
  for (const int signal : PosixSignals::kIgnored) {
    set_disposition(signal, previous_handler);
  }
  PosixSignals signals(nullptr);
  signals.take_over();
  for (const int signal : PosixSignals::kIgnored) {
    EXPECT_EQ(disposition(signal).sa_handler, SIG_IGN) << sigabbrev_np(signal);
  }
  ASSERT_EQ(raise(SIGPIPE), 0);  // the process would end here if it were not ignored
  ASSERT_EQ(raise(SIGXFSZ), 0);

  signals.give_back();
  for (const int signal : PosixSignals::kIgnored) {
    EXPECT_EQ(disposition(signal).sa_handler, previous_handler) << sigabbrev_np(signal);
  }
}

// In a child process of its own, since the signal ends it: the handler writes the ending the
// console kept last, then the process ends by the signal as it would have without us.
TEST_F(PosixSignalsTest, TerminationWritesTheConsolesEndingAndEndsByTheSignal) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  const std::string ending_bytes = "\x1b[2;25H\x1b[0m\r\n\x1b[?25h";
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit no_core{0, 0};  // SIGQUIT would leave a core file behind
      ::setrlimit(RLIMIT_CORE, &no_core);
      TerminalEnding ending(ends[1]);
      ending.set("\x1b[?25h");
      ending.set(ending_bytes);
      PosixSignals signals(&ending);
      signals.take_over();
      ::raise(signal);
      ::_exit(99);  // not reached when the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << sigabbrev_np(signal);
    std::string written(ending_bytes.size() + 8, '\0');
    const ssize_t got = ::read(ends[0], written.data(), written.size());
    written.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    EXPECT_EQ(written, ending_bytes) << sigabbrev_np(signal);
  }
  ::close(ends[0]);
  ::close(ends[1]);
}

}  // namespace
}  // namespace tessarel::platform
