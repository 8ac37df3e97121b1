#include "platform/posix_signals.h"

#include <gtest/gtest.h>

#include <csignal>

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
  PosixSignals signals(-1);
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

  PosixSignals signals(-1);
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
  PosixSignals signals(-1);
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

}  // namespace
}  // namespace tessarel::platform
