#include "textfile/write_mode.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

namespace tessarel::textfile {
namespace {

using platform::FileKind;

struct ModeCase {
  std::string name;
  std::optional<FileKind> kind;  // nullopt: no file there
  std::uint64_t links;
  int replacement_failure;
  WriteMode expected;
};

class ChooseWriteMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ChooseWriteMode, FollowsTheRules) {
  const ModeCase& c = GetParam();
  platform::HandleInfo existing;
  if (c.kind) {
    existing.kind = *c.kind;
    existing.links = c.links;
  }
  const OutputTarget target{.existing = c.kind ? &existing : nullptr,
                            .replacement_failure = c.replacement_failure};
  EXPECT_EQ(choose_write_mode(target), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ChooseWriteMode,
    ::testing::Values(
        ModeCase{"NoFileThere", std::nullopt, 0, 0, WriteMode::replace},
        ModeCase{"OneName", FileKind::regular, 1, 0, WriteMode::replace},
        ModeCase{"SecondHardLink", FileKind::regular, 2, 0, WriteMode::in_place},
        ModeCase{"SecondHardLinkWhateverTheTemporary", FileKind::regular, 3, EIO,
                 WriteMode::in_place},
        ModeCase{"DirectoryRefusesNewFiles", FileKind::regular, 1, EACCES, WriteMode::in_place},
        ModeCase{"StickyDirectoryOrForeignOwner", FileKind::regular, 1, EPERM, WriteMode::in_place},
        ModeCase{"NoRoomForANewFile", FileKind::regular, 1, ENOSPC, WriteMode::in_place},
        ModeCase{"AttributesNotKept", FileKind::regular, 1, EOPNOTSUPP, WriteMode::in_place},
        // Any other failure of the temporary is no reason to write in place: it is raised.
        ModeCase{"OtherFailureStaysAReplacement", FileKind::regular, 1, EIO, WriteMode::replace},
        ModeCase{"Terminal", FileKind::terminal, 1, 0, WriteMode::direct},
        ModeCase{"Fifo", FileKind::stream, 1, 0, WriteMode::direct},
        ModeCase{"CharacterDevice", FileKind::other, 1, 0, WriteMode::direct}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace tessarel::textfile
