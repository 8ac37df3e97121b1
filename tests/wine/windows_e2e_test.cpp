// What tessarel.exe does differently from the Linux binary, run through wine on real files:
// Windows' reserved device names, its own path separator and Unicode names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/expected_rip.h"
#include "support/plain_report.h"
#include "support/posix/run_binary.h"
#include "support/temp_dir.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;
using testing::expected_rip;
using testing::run_tessarel;
using testing::TempDir;

std::set<std::string> names_in(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    names.insert(fs::relative(entry.path(), directory).string());
  }
  return names;
}

struct DeviceCase {
  std::string name;
  std::string tail;
  std::string report;  // empty for a finished conversion
};

void PrintTo(const DeviceCase& c, std::ostream* out) { *out << c.name; }

class ReservedNames : public ::testing::TestWithParam<DeviceCase> {};

// CON, NUL, AUX ... name their device in every directory, with any extension, as on DOS: the
// display file NUL is the device, and so is the RIP file NUL.RIP. A run never writes into the
// device it reads, so it stops at the RIP file and no file appears. A device name of our own is
// refused first, before the system is asked.
TEST_P(ReservedNames, OpenTheirDeviceAfterOurOwnDeviceCheck) {
  const DeviceCase& c = GetParam();
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  const auto run = run_tessarel({c.tail}, {.directory = dir.path()});
  EXPECT_EQ(testing::split_plain_report(run.standard_error).report, c.report) << run.standard_error;
  EXPECT_EQ(run.exit_status, c.report.empty() ? 0 : std::stoi(c.report.substr(6)));
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"TESSAREL.CFG"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReservedNames,
    ::testing::Values(DeviceCase{"Nul", "NUL", "Error 70 at pgm-ctr: 414"},
                      DeviceCase{"NulInSmallLetters", "nul", "Error 70 at pgm-ctr: 414"},
                      DeviceCase{"NulWithAnExtension", "nul.bbs", "Error 70 at pgm-ctr: 414"},
                      DeviceCase{"OwnDeviceNameFirst", "LPT1:", "Error 54 at pgm-ctr: 330"}),
    [](const auto& test) { return test.param.name; });

struct PathCase {
  std::string name;
  std::string prefix;
  std::string tail;
  std::string display;  // where the display file is, as Linux names it
  std::string rip;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class BackslashPaths : public ::testing::TestWithParam<PathCase> {};

// Windows' own separator works in the path prefix and the command tail, and a "." in a directory
// named before a "\" does not end the RIP file's base name.
TEST_P(BackslashPaths, PlaceTheRipFileBesideTheDisplayFile) {
  const PathCase& c = GetParam();
  const TempDir dir;
  dir.write("TESSAREL.CFG", c.prefix + "\r\nT\r\n");
  dir.write(c.display, "Hello\r\n");
  const auto run = run_tessarel({c.tail}, {.directory = dir.path()});
  EXPECT_EQ(run.standard_error, "");
  EXPECT_EQ(run.exit_status, 0);
  ASSERT_TRUE(dir.exists(c.rip)) << c.rip;
  EXPECT_EQ(dir.read(c.rip), expected_rip("T", "Hello\r\n"));
  EXPECT_EQ(names_in(dir.path()).size(), 3 + std::count(c.display.begin(), c.display.end(), '/'));
}

INSTANTIATE_TEST_SUITE_P(Table, BackslashPaths,
                         ::testing::Values(PathCase{"InThePrefix", "text\\", "HELLO1.BBS",
                                                    "text/HELLO1.BBS", "text/HELLO1.RIP"},
                                           PathCase{"InTheTail", "", "sub.dir\\HELLO1.BBS",
                                                    "sub.dir/HELLO1.BBS", "sub.dir/HELLO1.RIP"},
                                           PathCase{"InBoth", "a.b\\", "c.d\\e.bbs",
                                                    "a.b/c.d/e.bbs", "a.b/c.d/E.RIP"}),
                         [](const auto& test) { return test.param.name; });

// Names are UTF-8 inside and UTF-16 at the system: a name in any script reaches the file, and
// the RIP file keeps it (only ASCII letters become capitals).
TEST(WindowsNames, UnicodeNamesReachTheirFiles) {
  const TempDir dir;
  dir.write("TESSAREL.CFG", "\r\nT\r\n");
  dir.write("caf\xc3\xa9-\xe2\x95\x94.bbs", "Hello\r\n");  // café-╔.bbs
  const auto run = run_tessarel({"caf\xc3\xa9-\xe2\x95\x94.bbs"}, {.directory = dir.path()});
  EXPECT_EQ(run.standard_error, "");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(dir.read("CAF\xc3\xa9-\xe2\x95\x94.RIP"), expected_rip("T", "Hello\r\n"));
}

}  // namespace
}  // namespace tessarel
