// Icons: an icon file of our own making in the BGI image layout (width and height less one, then
// each row as the planes of the colour bits 8, 4, 2, 1), read back and put on the screen by the
// icon command and as an icon button's face.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map_resources.h"
#include "view/icon_file.h"
#include "view/terminal.h"

namespace tessarel::view {
namespace {

// 3 x 2 pixels: row 0 colours 12, 1, 15; row 1 colours 0, 10, 6. One byte a plane row:
//   row 0: bit 8 -> 1.1 (A0), bit 4 -> 1.1 (A0), bit 2 -> ..1 (20), bit 1 -> .11 (60)
//   row 1: bit 8 -> .1. (40), bit 4 -> ..1 (20), bit 2 -> .11 (60), bit 1 -> ... (00)
const std::string kIcon("\x02\x00\x01\x00\xA0\xA0\x20\x60\x40\x20\x60\x00", 12);
const std::vector<std::uint8_t> kPixels = {12, 1, 15, 0, 10, 6};

std::vector<std::uint8_t> block(const Screen& s, int left, int top) {
  std::vector<std::uint8_t> out;
  for (int y = top; y < top + 2; ++y) {
    for (int x = left; x < left + 3; ++x) out.push_back(s.at(x, y));
  }
  return out;
}

TEST(IconFile, ReadsTheSizeAndThePlanes) {
  std::string reason;
  const std::optional<Image> icon = parse_icon(kIcon, reason);
  ASSERT_TRUE(icon) << reason;
  EXPECT_EQ(icon->width, 3);
  EXPECT_EQ(icon->height, 2);
  EXPECT_EQ(icon->pixels, kPixels);
  for (const std::string& bad :
       {std::string("\x02\x00", 2), kIcon.substr(0, 11), std::string("\x80\x02\x00\x00", 4)}) {
    EXPECT_FALSE(parse_icon(bad, reason)) << bad.size();
    EXPECT_FALSE(reason.empty());
  }
  EXPECT_EQ(icon_file_name("face"), "face.ICN");
  EXPECT_EQ(icon_file_name("FACE.BIN"), "FACE.BIN");
}

TEST(IconCommand, PutsTheIconAtThePointInTheModeAndOnTheClipboard) {
  testing::MapResources resources({}, {{"FACE.ICN", kIcon}});
  Terminal t(resources);
  // Copied at 10,10 and onto the clipboard, pasted from there at 20,20; xored (mode 1) at 30,30
  // onto a bar of colour 3; inside a viewport from 100,100 the point is relative to it.
  t.receive(
      "!|*|1I0A0A00100face|1P0K0K00|S0103|B0U0U1010|1I0U0U01000FACE.ICN"
      "|v2S2S5K5K|1I0A0A00000Face\r\n");
  EXPECT_EQ(block(t.screen(), 10, 10), kPixels);
  EXPECT_EQ(block(t.screen(), 20, 20), kPixels);
  EXPECT_EQ(block(t.screen(), 30, 30),
            (std::vector<std::uint8_t>{12 ^ 3, 1 ^ 3, 15 ^ 3, 0 ^ 3, 10 ^ 3, 6 ^ 3}));
  EXPECT_EQ(block(t.screen(), 110, 110), kPixels);
  EXPECT_TRUE(t.not_drawn().empty());
  EXPECT_EQ(resources.asked, std::vector<std::string>{"FACE.ICN"});  // read once
}

TEST(IconCommand, AMissingOrBrokenIconIsListedAsNotDrawn) {
  testing::MapResources resources({}, {{"CUT.ICN", kIcon.substr(0, 9)}});
  Terminal t(resources);
  t.receive("!|*|1I0A0A00000gone|1I0A0A00000cut|1I0A0A00000GONE.ICN\r\n");
  EXPECT_EQ(t.not_drawn(),
            (std::vector<std::string>{
                "1I icon GONE.ICN: not here; the picture may differ there",
                "1I icon CUT.ICN: an icon file cut short; the picture may differ there"}));
  EXPECT_EQ(block(t.screen(), 10, 10), std::vector<std::uint8_t>(6, 0));
}

TEST(IconButton, TheIconIsTheFace) {
  // Style: no size, label centred (02), flags 128 = icon only (003K), no bevel; the button at
  // 10,10 names the icon "face" and has no label.
  const std::string style =
      "1B00000200"
      "3K"
      "000F000F080700000F07";
  testing::MapResources resources({}, {{"FACE.ICN", kIcon}});
  Terminal t(resources);
  t.receive("!|*|" + style + "|1U0A0A00000000face<><>\r\n");
  EXPECT_EQ(block(t.screen(), 10, 10), kPixels);
  EXPECT_TRUE(t.not_drawn().empty());
  Terminal without;
  without.receive("!|*|" + style + "|1U0A0A00000000face<><>\r\n");
  EXPECT_EQ(without.not_drawn(),
            std::vector<std::string>{
                "1U icon button FACE.ICN: no --icons folder named; the picture may differ there"});
}

}  // namespace
}  // namespace tessarel::view
