// How platform failures that only a race or a failing medium produce are numbered.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "strings/string_space.h"
#include "support/error_of.h"
#include "support/virtual_file_system.h"
#include "textfile/channel_list.h"

namespace tessarel::textfile {
namespace {

using testing::error_of;

TEST(PlatformFailures, CreatingAFileThatIsNotFoundMeansItsDirectoryIsMissing) {
  // Creating a file fails with ENOENT only when a directory of its path does not exist (here it
  // vanished after the name was resolved): path not found, 76, not file not found.
  testing::VirtualFileSystem files;
  files.add_directory("bbs");
  strings::StringSpace space;
  ChannelList channels(files, platform::free_store());
  files.fail_next("create_temporary", ENOENT);
  EXPECT_EQ(error_of([&] { channels.open_output(3, space.store("bbs/NEW.RIP")); }), 76);
  EXPECT_FALSE(channels.any_open());
  EXPECT_EQ(files.open_handles(), 0U);
  EXPECT_EQ(files.paths(), std::vector<std::string>{"bbs"});
}

}  // namespace
}  // namespace tessarel::textfile
