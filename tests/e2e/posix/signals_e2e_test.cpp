// Signals sent to the real binary while it waits for a display file's data.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "support/posix/process_watch.h"
#include "support/posix/run_binary.h"
#include "support/temp_dir.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;
using testing::delivered;
using testing::eventually;
using testing::holds_open;
using testing::RunningBinary;
using testing::start_tessarel;
using testing::TempDir;

class BlockedOnAFifo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("TESSAREL.CFG", "\r\nT\r\n");
    ASSERT_EQ(mkfifo((dir.path() / "FIFO.BBS").c_str(), 0600), 0);
    run = start_tessarel({"FIFO.BBS"}, {.directory = dir.path()});
    // A writer can open the FIFO once the run has it open for reading: from then on the run is
    // past start-up with its handlers in place, waiting for data.
    ASSERT_TRUE(eventually(*run, [&] {
      writer = open((dir.path() / "FIFO.BBS").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      return writer >= 0;
    })) << "the run never opened the display file";
    // Only once its open has returned is the run past it, on its way to waiting for the data.
    ASSERT_TRUE(eventually(*run, [&] { return holds_open(run->pid(), dir.path() / "FIFO.BBS"); }))
        << "the run does not hold the display file open";
  }
  void TearDown() override {
    if (writer >= 0) {
      close(writer);
    }
  }

  TempDir dir;
  std::unique_ptr<RunningBinary> run;
  int writer = -1;
};

TEST_F(BlockedOnAFifo, TheInterruptKeyDoesNotStopAConversion) {
  ASSERT_EQ(kill(run->pid(), SIGINT), 0);
  ASSERT_TRUE(eventually(*run, [&] { return delivered(run->pid(), SIGINT); }))
      << "the interrupt was not taken";

  const std::string data = "Hello\rWorld\r";
  ASSERT_EQ(write(writer, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  close(writer);
  writer = -1;
  const auto result = run->wait();

  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error, "");
  EXPECT_TRUE(dir.read("FIFO.RIP").ends_with("|#|#|#\r\nHello\r\nWorld\r\n"))
      << dir.read("FIFO.RIP");
}

class TerminatedOnAFifo : public BlockedOnAFifo, public ::testing::WithParamInterface<int> {};

TEST_P(TerminatedOnAFifo, EndsTheRunByThatSignal) {
  ASSERT_EQ(kill(run->pid(), GetParam()), 0);
  const auto result = run->wait();
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_status, 128 + GetParam());
  EXPECT_EQ(result.standard_error, "")
      << "no control sequence goes to a stream that is no terminal";
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminatedOnAFifo, ::testing::Values(SIGTERM, SIGHUP),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

// A terminal named as the display file is put into raw mode while it is read; a termination
// signal gives it its modes back and shows the cursor on the console's terminal.
TEST(SignalsEndToEnd, TerminationGivesTheTerminalBack) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave = ptsname(master);
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  fs::create_symlink(slave, dir.path() / "TTY.BBS");
  auto run = start_tessarel({"TTY.BBS"}, {.directory = dir.path(), .standard_error_path = slave});

  termios modes{};
  ASSERT_TRUE(eventually(*run, [&] {
    return tcgetattr(master, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
  })) << "the display terminal was never made raw";
  ASSERT_EQ(kill(run->pid(), SIGTERM), 0);
  const auto result = run->wait();

  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_status, 128 + SIGTERM);
  ASSERT_EQ(tcgetattr(master, &modes), 0);
  EXPECT_NE(modes.c_lflag & ICANON, 0U) << "the terminal is left raw";
  EXPECT_NE(modes.c_lflag & ECHO, 0U) << "the terminal is left raw";
  std::string shown;
  pollfd ready{.fd = master, .events = POLLIN, .revents = 0};
  while (poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN) != 0) {
    char bytes[256];
    const ssize_t count = read(master, bytes, sizeof bytes);
    if (count <= 0) {
      break;
    }
    shown.append(bytes, static_cast<std::size_t>(count));
  }
  EXPECT_NE(shown.find("\x1b[?25h"), std::string::npos) << "the cursor is not shown again";
  close(master);
}

}  // namespace
}  // namespace tessarel
