#include "platform/posix/posix_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/posix/posix_speaker.h"
#include "support/temp_dir.h"

namespace tessarel::platform {
namespace {

// A pseudo-terminal: the test holds the master side, the code under test opens the slave.
class PseudoTerminal {
 public:
  PseudoTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      return;
    }
    const char* name = ::ptsname(master_);
    if (name != nullptr) {
      slave_name_ = name;
    }
    // Keep the slave open so the master never reads end-of-file between tests' writes.
    keep_open_ = ::open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
    termios settings{};
    ::tcgetattr(keep_open_, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(keep_open_, TCSANOW, &settings);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal() {
    if (keep_open_ >= 0) {
      ::close(keep_open_);
    }
    if (master_ >= 0) {
      ::close(master_);
    }
  }

  [[nodiscard]] bool ok() const { return master_ >= 0 && keep_open_ >= 0; }
  [[nodiscard]] const std::string& slave_name() const { return slave_name_; }
  [[nodiscard]] int slave() const { return keep_open_; }

  void set_size(unsigned short rows, unsigned short columns) const {
    winsize window{};
    window.ws_row = rows;
    window.ws_col = columns;
    ::ioctl(master_, TIOCSWINSZ, &window);
  }
  // What the slave side wrote, waiting briefly for it to arrive.
  [[nodiscard]] std::string read_output() const {
    std::string out;
    pollfd ready{master_, POLLIN, 0};
    while (::poll(&ready, 1, 200) > 0) {
      char buffer[256];
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0) {
        break;
      }
      out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
  }
  void type(const std::string& keys) const {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

 private:
  int master_;
  int keep_open_ = -1;
  std::string slave_name_;
};

TEST(PosixTerminal, DrawsOnStandardErrorWhenItIsATerminal) {
  const PosixTerminal terminal;
  EXPECT_EQ(terminal.descriptor(), STDERR_FILENO);
  EXPECT_EQ(terminal.interactive(), ::isatty(STDERR_FILENO) == 1);
}

TEST(PosixTerminal, WritesToTheTerminalAndReportsItsSize) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  pty.set_size(30, 100);
  PosixTerminal terminal(pty.slave());
  EXPECT_TRUE(terminal.interactive());

  const auto size = terminal.size();
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->rows, 30);
  EXPECT_EQ(size->columns, 100);

  const std::string bytes = "\x1b[2J\x1b[1;1H\xe2\x97\x98 text";
  terminal.write(bytes);
  EXPECT_EQ(pty.read_output(), bytes);
}

TEST(PosixTerminal, ReportsNoSizeWhenTheTerminalHasNone) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  pty.set_size(0, 0);
  PosixTerminal terminal(pty.slave());
  EXPECT_FALSE(terminal.size().has_value());
}

TEST(PosixTerminal, DiscardsTypedInput) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  PosixTerminal terminal(pty.slave());
  pty.type("abc");
  pollfd ready{pty.slave(), POLLIN, 0};
  ASSERT_EQ(::poll(&ready, 1, 1000), 1);  // the keys have arrived
  terminal.discard_pending_input();
  EXPECT_EQ(::poll(&ready, 1, 50), 0);
}

TEST(PosixTerminal, AFileGetsPlainTextAndNeverAnEnding) {
  const testing::TempDir dir;
  const int fd = ::open((dir.path() / "err").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  // cppcheck-suppress resourceLeak ; the assertion returns only when there is no descriptor
  ASSERT_GE(fd, 0);
  {
    PosixTerminal terminal(fd);
    EXPECT_FALSE(terminal.interactive());
    EXPECT_FALSE(terminal.size().has_value());
    terminal.write("Error 53 at pgm-ctr: 257\n");
    terminal.discard_pending_input();  // nothing to discard, and harmless
    terminal.set_ending_for_signals("\x1b[?25h");
    terminal.ending().write_now();  // what a terminating signal would write
  }
  ::close(fd);
  EXPECT_EQ(dir.read("err"), "Error 53 at pgm-ctr: 257\n");
}

TEST(PosixTerminal, Utf8ComesFromTheLocaleAndLeavesTheProcessLocaleAlone) {
  const char* saved_all = std::getenv("LC_ALL");
  const std::string saved = saved_all != nullptr ? saved_all : "";
  const std::string locale_before = std::setlocale(LC_CTYPE, nullptr);

  ::setenv("LC_ALL", "C", 1);
  EXPECT_FALSE(locale_is_utf8());
  ::setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_TRUE(locale_is_utf8());
  EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), locale_before);

  if (saved_all != nullptr) {
    ::setenv("LC_ALL", saved.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
}

TEST(PosixSpeaker, RingsTheBellWhereTheToneIoctlIsRefused) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  PosixTerminal terminal(pty.slave());
  PosixSpeaker speaker(terminal);
  EXPECT_FALSE(speaker.uses_tone_ioctl());  // a pseudo-terminal is no virtual console
  speaker.sound(799.7);
  speaker.silence();
  speaker.sound(799.7);
  EXPECT_EQ(pty.read_output(), "\a\a");
}

TEST(PosixSpeaker, StaysSilentWithoutATerminal) {
  const testing::TempDir dir;
  const int fd = ::open((dir.path() / "err").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  // cppcheck-suppress resourceLeak ; the assertion returns only when there is no descriptor
  ASSERT_GE(fd, 0);
  {
    PosixTerminal terminal(fd);
    PosixSpeaker speaker(terminal);
    speaker.sound(799.7);
    speaker.silence();
  }
  ::close(fd);
  EXPECT_EQ(dir.read("err"), "");
}

TEST(SteadyClock, SleepsUntilTheDeadline) {
  SteadyClock clock;
  const auto start = clock.now();
  const auto deadline = start + std::chrono::milliseconds(20);
  clock.sleep_until(deadline);
  EXPECT_GE(clock.now(), deadline);
  EXPECT_LT(clock.now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace tessarel::platform
