#include "platform/posix/posix_terminal_ending.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace tessarel::platform {
namespace {

// A pipe whose reading end never blocks: what the ending wrote, and nothing when it wrote nothing.
class Pipe {
 public:
  Pipe() {
    if (::pipe2(ends_, O_CLOEXEC | O_NONBLOCK) != 0) ends_[0] = ends_[1] = -1;
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    ::close(ends_[0]);
    ::close(ends_[1]);
  }
  [[nodiscard]] int writer() const { return ends_[1]; }
  [[nodiscard]] std::string read_all() const {
    std::string out;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(ends_[0], buffer, sizeof buffer)) > 0) {
      out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
  }

 private:
  int ends_[2] = {-1, -1};
};

TEST(TerminalEnding, WritesTheBytesSetLast) {
  const Pipe pipe;
  ASSERT_GE(pipe.writer(), 0);
  TerminalEnding ending(pipe.writer());
  ending.write_now();
  EXPECT_EQ(pipe.read_all(), "") << "nothing set, nothing written";

  // Each set fills the slot the handler is not reading, so alternate a few times.
  const std::string sequences[] = {"\x1b[?25h", "\x1b[2;25H\x1b[0m\r\n\x1b[?25h",
                                   "\x1b[25;80H\x1b[0m\r\n\x1b[?25h", "\x1b[3;1H\x1b[0m\x1b[?25h"};
  for (const std::string& bytes : sequences) {
    ending.set(bytes);
    ending.write_now();
    EXPECT_EQ(pipe.read_all(), bytes);
  }
  ending.set("");
  ending.write_now();
  EXPECT_EQ(pipe.read_all(), "");
}

TEST(TerminalEnding, KeepsNoMoreThanItsCapacity) {
  const Pipe pipe;
  ASSERT_GE(pipe.writer(), 0);
  TerminalEnding ending(pipe.writer());
  const std::string longest = "\x1b[65535;65535H\x1b[0m\r\n\x1b[?25h";
  ASSERT_LE(longest.size(), TerminalEnding::kCapacity) << "the console's longest ending fits";
  ending.set(std::string(TerminalEnding::kCapacity + 10, 'x'));
  ending.write_now();
  EXPECT_EQ(pipe.read_all(), std::string(TerminalEnding::kCapacity, 'x'));
}

}  // namespace
}  // namespace tessarel::platform
