// The five art fixtures, converted by tessarel, drawn as the pictures in tests/view/golden (each
// looked at by eye when it was made: header, side bars and the art in the text window). A change
// in any pixel of them fails here; after an intended change, rewrite them with
//   build/tessarel-view -o tests/view/golden/NAME.png tests/fixtures/art/DIR/NAME.RIP
// and look at them again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "png_reader.h"
#include "view_test_support.h"

namespace tessarel::view {
namespace {

const std::filesystem::path kArt = std::filesystem::path(TESSAREL_FIXTURES) / "art";
const std::filesystem::path kGolden = TESSAREL_VIEW_GOLDEN;

class Golden : public ::testing::TestWithParam<const char*> {};

TEST_P(Golden, ArtFixtureIsDrawnAsItsGoldenPicture) {
  const std::filesystem::path rip = kArt / GetParam();
  const std::filesystem::path png = kGolden / (rip.stem().string() + ".png");
  const IndexedPicture golden = read_png_indices(png);
  ASSERT_EQ(golden.error, "") << png;
  ASSERT_EQ(golden.width, Screen::kWidth);
  ASSERT_EQ(golden.height, Screen::kHeight);
  const std::string data = testing::read_bytes(rip);
  ASSERT_FALSE(data.empty()) << rip;
  const Terminal terminal = testing::drawn(data);
  int differing = 0;
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) {
      const int want = golden.indices[(static_cast<std::size_t>(y) * Screen::kWidth) + x];
      if (terminal.screen().at(x, y) != want && ++differing <= 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << int{terminal.screen().at(x, y)}
                      << ", the golden picture has " << want;
      }
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(terminal.not_drawn().empty());
}

INSTANTIATE_TEST_SUITE_P(Art, Golden,
                         ::testing::Values("burps/bs-alove.RIP", "burps/bs-ansilove.RIP",
                                           "cleaner/cl!-al02.RIP", "cleaner/cl!-al05.RIP",
                                           "nail/n-silove.RIP"),
                         [](const auto& param_info) {
                           std::string name = std::filesystem::path(param_info.param).stem();
                           for (char& c : name) {
                             if (c == '-' || c == '!') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace tessarel::view
