// Faults of a real file system, met by the real binary: a disk that fills and a display file that
// another process cuts short while it is converted.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/expected_rip.h"
#include "support/posix/run_binary.h"
#include "support/temp_dir.h"

namespace tessarel::reliability {
namespace {

namespace fs = std::filesystem;
using testing::expected_rip;
using testing::read_file;
using testing::run_tessarel;
using testing::TempDir;

// A small tmpfs mounted on a directory for as long as it lives.
class SmallDisk {
 public:
  SmallDisk(const fs::path& where, const char* size) : where_(where) {
    fs::create_directory(where_);
    const std::string options = std::string("size=") + size;
    if (::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      error_ = std::strerror(errno);
    }
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  ~SmallDisk() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  [[nodiscard]] bool mounted() const { return mounted_; }
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  fs::path where_;
  bool mounted_ = false;
  std::string error_;
};

// Lines of differing lengths, so that the disk fills in the middle of one of them.
std::string lines_of_art(std::size_t total) {
  std::string bytes;
  for (int i = 0; bytes.size() < total; ++i) {
    bytes += "\x1b[1;3" + std::to_string(i % 8) + "m" +
             std::string(20 + (i * 37) % 140, static_cast<char>('A' + i % 26));
    bytes += "\r\n";
  }
  return bytes;
}

TEST(RealFaults, ADiskThatFillsLeavesTheOldRipFileAsItWas) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const TempDir dir;
  const SmallDisk disk(dir.path() / "disk", "64k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << disk.error();

  // The display file takes 40000 of the disk's 65536 bytes; the new RIP file would need more than
  // what is left.
  const std::string display = lines_of_art(40000);
  const std::string old_rip = "an older conversion\r\n";
  dir.write("TESSAREL.CFG", "disk/\r\nFull Disk BBS\r\n");
  dir.write("disk/ART.ANS", display);
  dir.write("disk/ART.RIP", old_rip);

  const auto run = run_tessarel({"ART.ANS"}, {.directory = dir.path()});

  const std::string explanation =
      "tessarel: disk/ART.RIP: disk full (writing a line to the RIP file)\n";
  EXPECT_TRUE(run.standard_error == "Error 61 at pgm-ctr: 591\n" + explanation ||
              run.standard_error == "Error 61 at pgm-ctr: 595\n" + explanation)
      << run.standard_error;
  EXPECT_EQ(run.exit_status, 61);
  EXPECT_EQ(dir.read("disk/ART.RIP"), old_rip);
  EXPECT_EQ(dir.read("disk/ART.ANS"), display);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path() / "disk")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ART.ANS", "ART.RIP"})) << "a temporary was left";
}

// One of a process's counts of bytes in /proc/PID/io ("rchar", "wchar"); 0 once it has ended.
std::uint64_t io_count(pid_t pid, std::string_view count) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string line;
  const std::string key = std::string(count) + ": ";
  while (std::getline(io, line)) {
    if (line.starts_with(key)) return std::stoull(line.substr(key.size()));
  }
  return 0;
}

// Which prefix of the display file the RIP file's lines are the copy of: the length m for which
// copying display[0, m) gives these bytes, or npos when there is none. A prefix cut inside a line
// gets a line end, so m is at most two bytes shorter than the copy.
std::size_t copied_prefix(const std::string& display, const std::string& body) {
  for (std::size_t extra = 0; extra <= 2 && extra <= body.size(); ++extra) {
    const std::size_t m = body.size() - extra;
    if (m <= display.size() && testing::expected_copy(display.substr(0, m)) == body) return m;
  }
  return std::string::npos;
}

TEST(RealFaults, ADisplayFileCutShortWhileConvertingEndsCleanly) {
  // When exactly the cut lands between the binary's reads cannot be chosen from outside, so the
  // test accepts every point and checks what the program promises for each: the RIP file is the
  // copy of a prefix of the original that reaches at least to the cut, and the run ends normally,
  // with one exception. When the reader is already past the new end and the cut lands between
  // the test for the end of the file (549) and the read of the next line (566), that line is gone
  // by the time it is read: reading it is input past the end, error 62 at 566.
  const TempDir dir;
  const std::string display = lines_of_art(8'000'000);
  const std::size_t cut_to = 1'000'037;
  dir.write("TESSAREL.CFG", "\r\nCut\r\n");
  dir.write("BIG.ANS", display);
  const fs::path rip_path = dir.path() / "BIG.RIP";

  // The new RIP file has no name while it is written, so what the run has written is read from
  // the kernel's count of its bytes written. Once it has written, the run is stopped: the cut is
  // made while it stands still, but only if it has not yet read up to the cut (on a loaded
  // machine the whole file may be read before the test gets to look); otherwise the run goes on
  // to an untouched copy and the test tries again.
  bool cut = false;
  std::unique_ptr<testing::RunningBinary> running;
  for (int attempt = 0; attempt < 20 && !cut; ++attempt) {
    if (running) {
      const auto whole = running->wait();
      ASSERT_EQ(whole.exit_status, 0) << whole.standard_error;
      ASSERT_EQ(read_file(rip_path), expected_rip("Cut", display));
    }
    running = testing::start_tessarel({"BIG.ANS"}, {.directory = dir.path()});
    while (!running->ended() && io_count(running->pid(), "wchar") == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (running->ended() || ::kill(running->pid(), SIGSTOP) != 0) continue;
    if (io_count(running->pid(), "rchar") < cut_to) {
      fs::resize_file(dir.path() / "BIG.ANS", cut_to);
      cut = true;
    }
    ::kill(running->pid(), SIGCONT);
  }
  const auto run = running->wait();

  const bool ended_normally = run.exit_status == 0 && run.standard_error.empty();
  const bool next_line_cut_away =
      run.exit_status == 62 && run.standard_error == "Error 62 at pgm-ctr: 566\n";
  EXPECT_TRUE(ended_normally || next_line_cut_away)
      << "exit status " << run.exit_status << ", standard error \"" << run.standard_error << '"';
  ASSERT_TRUE(cut) << "the conversion ended before the file could be cut";
  const std::string rip = read_file(rip_path);
  const std::string header = testing::rip_header("Cut");
  ASSERT_TRUE(rip.starts_with(header));
  const std::size_t copied = copied_prefix(display, rip.substr(header.size()));
  ASSERT_NE(copied, std::string::npos) << "the RIP file holds lines the display file never had";
  EXPECT_GE(copied, cut_to);
  EXPECT_LT(copied, display.size()) << "the cut had no effect";
  EXPECT_EQ(fs::file_size(dir.path() / "BIG.ANS"), cut_to);
}

}  // namespace
}  // namespace tessarel::reliability
