// Writes of the real binary that the system cuts short: a file-size limit, a pipe whose reader
// has gone, and a write into a full pipe that a signal interrupts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>

#include "support/expected_rip.h"
#include "support/posix/process_watch.h"
#include "support/posix/run_binary.h"
#include "support/posix/tmux_pane.h"
#include "support/temp_dir.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;
using testing::delivered;
using testing::eventually;
using testing::expected_rip;
using testing::rip_header;
using testing::start_tessarel;
using testing::TempDir;

bool have_prlimit() { return std::system("command -v prlimit >/dev/null 2>&1") == 0; }

// The read end of a FIFO, opened before the run starts so that the run's open finds a reader.
class FifoReader {
 public:
  explicit FifoReader(const fs::path& path) {
    if (mkfifo(path.c_str(), 0600) == 0) {
      fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;
  ~FifoReader() { close(); }

  [[nodiscard]] bool is_open() const { return fd_ >= 0; }
  // Cuts the pipe's capacity to one page, so that a long line fills it; the capacity it got.
  int shrink() { return fcntl(fd_, F_SETPIPE_SZ, 4096); }
  [[nodiscard]] int pending() const {
    int bytes = 0;
    return ioctl(fd_, FIONREAD, &bytes) == 0 ? bytes : -1;
  }
  // Everything until the writer closes its end; a bounded wait for each next byte.
  std::string read_to_end() {
    std::string bytes;
    pollfd ready{.fd = fd_, .events = POLLIN, .revents = 0};
    while (poll(&ready, 1, 10000) > 0) {
      char block[4096];
      const ssize_t count = read(fd_, block, sizeof block);
      if (count <= 0) break;
      bytes.append(block, static_cast<std::size_t>(count));
    }
    return bytes;
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// A display file whose one long line cannot go into a one-page pipe in one piece.
const std::string kLongLine = std::string(20000, 'x') + "\r\nend\r\n";

class WritingIntoAFullPipe : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("TESSAREL.CFG", "\r\nT\r\n");
    dir.write("LONG.BBS", kLongLine);
    ASSERT_TRUE(reader.is_open());
    const int capacity = reader.shrink();
    ASSERT_GT(capacity, 0);
    ASSERT_LT(static_cast<std::size_t>(capacity), kLongLine.size());
    run = start_tessarel({"LONG.BBS"}, {.directory = dir.path()});
    // Once the pipe holds more than the header, the run is inside the write of the long line,
    // which cannot end until the pipe is read: the line is longer than the pipe holds.
    const auto header = static_cast<int>(rip_header("T").size());
    ASSERT_TRUE(eventually(*run, [&] { return reader.pending() > header; }))
        << "the long line never began to go into the pipe";
  }

  TempDir dir;
  FifoReader reader{dir.path() / "LONG.RIP"};
  std::unique_ptr<testing::RunningBinary> run;
};

TEST_F(WritingIntoAFullPipe, AnInterruptKeyDuringTheWriteDoesNotCutTheLine) {
  ASSERT_EQ(kill(run->pid(), SIGINT), 0);
  ASSERT_TRUE(eventually(*run, [&] { return delivered(run->pid(), SIGINT); }))
      << "the interrupt was not taken";
  const std::string received = reader.read_to_end();
  const auto result = run->wait();

  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error, "");
  EXPECT_TRUE(received == expected_rip("T", kLongLine))
      << "the pipe received " << received.size() << " of " << expected_rip("T", kLongLine).size()
      << " bytes";
}

TEST_F(WritingIntoAFullPipe, AReaderThatGoesIsADeviceErrorAtThatWrite) {
  reader.close();
  const auto result = run->wait();

  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_status, 57);
  EXPECT_EQ(result.standard_error,
            "Error 57 at pgm-ctr: 591\n"
            "tessarel: LONG.RIP: the device or pipe took no more bytes (writing a line to the RIP "
            "file)\n");
}

// A file-size limit, set in the child by prlimit, that falls at a chosen byte of the RIP file.
struct SizeLimitCase {
  const char* name;
  std::size_t limit;  // bytes
  unsigned location;  // the write that meets it
  const char* step;   // that write in words
};

void PrintTo(const SizeLimitCase& c, std::ostream* out) { *out << c.name; }

const std::string kTitle = "T";
const std::string kDisplay = "first line\r\nsecond\r\n";
const std::size_t kHeader = rip_header(kTitle).size();

class FileSizeLimit : public ::testing::TestWithParam<SizeLimitCase> {};

TEST_P(FileSizeLimit, IsADiskFullReportAtTheWriteThatMeetsIt) {
  if (!have_prlimit()) GTEST_SKIP() << "no prlimit";
  const SizeLimitCase& c = GetParam();
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\n" + kTitle + "\r\n");
  dir.write("ART.BBS", kDisplay);
  // The report goes to a pipe: the limit would cut it short in a file as well.
  FifoReader errors(dir.path() / "stderr");
  ASSERT_TRUE(errors.is_open());

  const auto result = testing::run_tessarel(
      {"ART.BBS"}, {.directory = dir.path(),
                    .wrapper = {"prlimit", "--fsize=" + std::to_string(c.limit), "--"},
                    .standard_error_path = (dir.path() / "stderr").string()});

  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_status, 61);
  EXPECT_EQ(errors.read_to_end(), "Error 61 at pgm-ctr: " + std::to_string(c.location) +
                                      "\ntessarel: ART.RIP: disk full (" + c.step + ")\n");
  // The new RIP file never took the old one's place, and nothing is left beside it.
  EXPECT_FALSE(dir.exists("ART.RIP"));
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"ART.BBS", "TESSAREL.CFG", "stderr"}));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, FileSizeLimit,
    ::testing::Values(
        SizeLimitCase{"AtTheFirstHeaderLine", 0, 431, "writing the RIP header"},
        SizeLimitCase{"AtTheSecondHeaderLine", 11, 452, "writing the RIP header"},
        SizeLimitCase{"WhereACopiedLineStarts", kHeader, 591, "writing a line to the RIP file"},
        SizeLimitCase{"WhereALineEndStarts", kHeader + 10, 595, "writing a line to the RIP file"},
        SizeLimitCase{"InsideACopiedLine", kHeader + 4, 591, "writing a line to the RIP file"}),
    [](const auto& test) { return std::string(test.param.name); });

// On a terminal: the report is shown and the terminal given back with its cursor visible.
TEST(FileSizeLimitOnATerminal, ReportsAndGivesTheTerminalBack) {
  if (!testing::TmuxPane::available()) GTEST_SKIP() << "tmux is not installed";
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\n" + kTitle + "\r\n");
  // The line's text ends exactly at the limit of one 1024-byte block, where its line end starts.
  dir.write("ART.BBS", std::string(1024 - kHeader, 'x') + "\r\nmore\r\n");

  testing::TmuxPane pane(25, 80, std::string("ulimit -f 1; ") + TESSAREL_BINARY + " ART.BBS",
                         dir.path());
  ASSERT_EQ(pane.exit_status(), 61);
  EXPECT_NE(pane.text().find("Error 61 at pgm-ctr: 595"), std::string::npos) << pane.text();
  EXPECT_TRUE(pane.cursor().visible);
  EXPECT_FALSE(fs::exists(dir.path() / "ART.RIP")) << "a RIP file cut at the limit";
}

}  // namespace
}  // namespace tessarel
