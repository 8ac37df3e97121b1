// The reference files with the pictures RIPterm 1.54 drew of them (../shared/ripterm-reference,
// not part of this repository): every pixel outside the masked regions must have RIPterm's EGA
// colour. Each test reports the share of differing pixels, all and outside the masks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "png_reader.h"
#include "view_test_support.h"

namespace tessarel::view {
namespace {

// Beside the source tree, as CI lays it out; TESSAREL_REFERENCE_DIR names another place.
std::filesystem::path reference_dir() {
  const char* dir = std::getenv("TESSAREL_REFERENCE_DIR");
  return dir != nullptr && *dir != '\0' ? std::filesystem::path(dir)
                                        : std::filesystem::path(TESSAREL_VIEW_REFERENCE);
}

struct Mask {
  const char* why;
  Box box;
};

// BUTTONS.RIP. The labels in the 8x8 font: RIPterm drew them in its own 8x8 face, whose glyphs
// differ from the console font drawn here, so each label's cells (with drop shadow and hot-key
// underline) are masked, at the place the button's style puts them.
const std::vector<Mask> kButtonLabels = {
#include "reference_button_labels.inc"
};

// BUTTONS.RIP. What the program does not draw: labels in the stroked Triplex font (Y01) of the
// five large buttons, and the two icon buttons, whose images are icon files.
const std::vector<Mask> kButtonsOutOfScope = {
    {"Above: stroked font", {401, 154, 459, 172}},  {"Left: stroked font", {262, 235, 302, 253}},
    {"Center: stroked font", {397, 234, 466, 252}}, {"Right: stroked font", {556, 237, 612, 259}},
    {"Below: stroked font", {401, 310, 459, 328}},  {"CHESS.ICN icon button", {113, 41, 186, 94}},
    {"BUTTON.ICN icon button", {221, 41, 252, 67}},
};

struct Case {
  const char* file;
  std::vector<Mask> masks;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.file; }

std::vector<Case> cases() {
  std::vector<Mask> buttons = kButtonLabels;
  buttons.insert(buttons.end(), kButtonsOutOfScope.begin(), kButtonsOutOfScope.end());
  return {{"BUTTONS", buttons}, {"F_FILL1", {}}, {"F_FILL2", {}}, {"L_LINE", {}},
          {"L_LINE2", {}},      {"S_FILL", {}},  {"v_VIEW", {}}};
}

bool masked(const std::vector<Mask>& masks, int x, int y) {
  for (const Mask& m : masks) {
    if (x >= m.box.left && x <= m.box.right && y >= m.box.top && y <= m.box.bottom) return true;
  }
  return false;
}

class ReferencePicture : public ::testing::TestWithParam<Case> {};

TEST_P(ReferencePicture, MatchesRIPtermOutsideTheMasks) {
  const Case& c = GetParam();
  const std::filesystem::path kReference = reference_dir();
  const std::filesystem::path rip = kReference / (std::string(c.file) + ".RIP");
  const std::filesystem::path png = kReference / (std::string(c.file) + ".png");
  if (!std::filesystem::exists(rip) || !std::filesystem::exists(png)) {
    GTEST_SKIP() << "no reference pictures at " << kReference;
  }
  const IndexedPicture reference = read_png_indices(png);
  ASSERT_TRUE(reference.error.empty()) << reference.error;
  ASSERT_EQ(reference.width, Screen::kWidth);
  ASSERT_EQ(reference.height, Screen::kHeight);

  const Terminal terminal = testing::drawn(testing::read_bytes(rip));
  int differing = 0;
  int differing_unmasked = 0;
  int reported = 0;
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) {
      const int want = reference.indices[(static_cast<std::size_t>(y) * Screen::kWidth) + x];
      const int got = terminal.screen().at(x, y);
      if (got == want) continue;
      ++differing;
      if (masked(c.masks, x, y)) continue;
      ++differing_unmasked;
      if (++reported <= 10) {
        ADD_FAILURE() << c.file << ": pixel " << x << "," << y << " is " << got << ", RIPterm drew "
                      << want;
      }
    }
  }
  const double total = Screen::kWidth * Screen::kHeight;
  std::printf("%s: %d pixels differ (%.3f%%), %d outside the masks (%.3f%%)\n", c.file, differing,
              100.0 * differing / total, differing_unmasked, 100.0 * differing_unmasked / total);
  RecordProperty("differing_pixels", differing);
  RecordProperty("differing_outside_masks", differing_unmasked);
  EXPECT_EQ(differing_unmasked, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, ReferencePicture, ::testing::ValuesIn(cases()),
                         [](const auto& param_info) { return std::string(param_info.param.file); });

}  // namespace
}  // namespace tessarel::view
