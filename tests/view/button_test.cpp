// Buttons (1B style, 1U button) against what their parameters define: the face, the bevel's
// depth and colours, the recess, sunken and chisel effects, the label and its hot key, the
// selected state. The expected pixels are built here from the parameters.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "map_resources.h"
#include "support/pixel_grid.h"
#include "test_font_file.h"
#include "view/terminal.h"
#include "view_test_support.h"

namespace tessarel::view {
namespace {

std::string mega(int value, int digits) {
  std::string out(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value /= 36) {
    out[static_cast<std::size_t>(i)] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[value % 36];
  }
  return out;
}

constexpr int kFore = 14;
constexpr int kBack = 0;
constexpr int kBright = 15;
constexpr int kDark = 8;
constexpr int kSurface = 5;
constexpr int kUnderline = 11;
constexpr int kCorner = 7;

struct Case {
  const char* name;
  int flags;
  int bevel;
  int height;  // of the face
  int flags2 = 0;
  int hot_key = 0;
  int selected = 0;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The style and the button, its face's top left at x,y of the viewport, 91 wide.
std::string commands(const Case& c, const std::string& label, int orientation = 2, int x = 100,
                     int y = 100) {
  const std::string style = "1B0000" + mega(orientation, 2) + mega(c.flags, 4) + mega(c.bevel, 2) +
                            mega(kFore, 2) + mega(kBack, 2) + mega(kBright, 2) + mega(kDark, 2) +
                            mega(kSurface, 2) + "00" + mega(c.flags2, 2) + mega(kUnderline, 2) +
                            mega(kCorner, 2) + "000000";
  const std::string button = "1U" + mega(x, 2) + mega(y, 2) + mega(x + 91, 2) +
                             mega(y + c.height, 2) + mega(c.hot_key, 2) +
                             std::to_string(c.selected) + "0<>" + label + "<>";
  return "!|*|" + style + "|" + button + "\r\n";
}

// The expected screen, with the bevel's rings.
struct Expected : testing::PixelGrid {
  // `depth` rings inside the box: top/left light, bottom/right shade, corners on the diagonals.
  void ring(int l, int t, int r, int b, int depth, int light, int shade) {
    for (int i = 0; i < depth; ++i) {
      hline(l + i + 1, r - i - 1, t + i, light);
      vline(l + i, t + i + 1, b - i - 1, light);
      hline(l + i + 1, r - i - 1, b - i, shade);
      vline(r - i, t + i + 1, b - i - 1, shade);
      set(l + i, t + i, kCorner);
      set(r - i, t + i, kCorner);
      set(l + i, b - i, kCorner);
      set(r - i, b - i, kCorner);
    }
  }
};

// The chisel's inset (x, y) by the face's height, from the protocol's table.
std::pair<int, int> chisel_inset(int height) {
  if (height < 12) return {1, 1};
  if (height < 25) return {3, 2};
  if (height < 40) return {4, 3};
  return {6, 5};
}

// The expected screen of the button with its face's top left at l,t of the screen.
Expected expected(const Case& c, const std::string& label, int l = 100, int t = 100) {
  Expected e;
  const int r = l + 90;
  const int b = t + c.height - 1;
  for (int y = t; y <= b; ++y) e.hline(l, r, y, kSurface);
  const int bevel = (c.flags & 512) != 0 ? std::max(c.bevel, 1) : 0;
  if (bevel > 0) e.ring(l - bevel, t - bevel, r + bevel, b + bevel, bevel, kBright, kDark);
  if ((c.flags & 16) != 0) {
    const int ol = l - bevel - 1;
    const int ot = t - bevel - 1;
    const int orr = r + bevel + 1;
    const int ob = b + bevel + 1;
    e.hline(ol, orr, ot, 0);
    e.hline(ol, orr, ob, 0);
    e.vline(ol, ot, ob, 0);
    e.vline(orr, ot, ob, 0);
    e.ring(ol - 1, ot - 1, orr + 1, ob + 1, 1, kDark, kBright);
  }
  if ((c.flags & 32768) != 0) e.ring(l, t, r, b, 1, kDark, kBright);
  if ((c.flags & 8) != 0) {
    const auto [ix, iy] = chisel_inset(c.height);
    const int cl = l + ix;
    const int ct = t + iy;
    const int cr = r - ix;
    const int cb = b - iy;
    // A dark outline, then a bright one a pixel lower and to the right.
    e.hline(cl, cr, ct, kDark);
    e.vline(cl, ct, cb, kDark);
    e.hline(cl, cr - 1, cb - 1, kDark);
    e.vline(cr - 1, ct, cb - 1, kDark);
    e.hline(cl + 1, cr, ct + 1, kBright);
    e.hline(cl + 1, cr, cb, kBright);
    e.vline(cl + 1, ct + 1, cb, kBright);
    e.vline(cr, ct + 1, cb, kBright);
  }
  const int width = 8 * static_cast<int>(label.size());
  int x = l + ((r - l + 1 - width) / 2);
  if ((c.flags2 & 8) != 0) x = l - bevel + ((c.flags & 8) != 0 ? 20 : 10);
  if ((c.flags2 & 16) != 0) x = r + bevel + 1 - ((c.flags & 8) != 0 ? 20 : 10) - width;
  const int y = t + ((c.height - 7) / 2);
  if ((c.flags & 32) != 0) e.text(x + 1, y + 1, label, kBack);
  e.text(x, y, label, kFore);
  const std::size_t hot = label.find(static_cast<char>(c.hot_key));
  if ((c.flags & 1024) != 0 && c.hot_key != 0 && hot != std::string::npos) {
    const int hx = x + (8 * static_cast<int>(hot));
    if ((c.flags2 & 2) != 0) e.text(hx, y, std::string(1, label[hot]), kUnderline);
    if ((c.flags & 2048) != 0) {
      if ((c.flags & 32) != 0) e.hline(hx + 1, hx + 7, y + 10, kBack);
      e.hline(hx, hx + 6, y + 9, kUnderline);
    }
  }
  if (c.selected != 0) {
    for (int py = t - bevel; py <= b + bevel; ++py) {
      for (int px = l - bevel; px <= r + bevel; ++px) e.at(px, py) ^= 15;
    }
  }
  return e;
}

constexpr int kPlain = 256;
constexpr int kBevel = 512;
constexpr int kMouse = 1024;

class Button : public ::testing::TestWithParam<Case> {};

TEST_P(Button, IsDrawnAsItsParametersDefine) {
  const Case& c = GetParam();
  const std::string label = "Board";
  const Terminal terminal = testing::drawn(commands(c, label));
  testing::expect_pixels(terminal.screen(), expected(c, label), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, Button,
    ::testing::Values(
        Case{"plain", kPlain, 0, 19}, Case{"bevel0", kPlain | kBevel, 0, 19},
        Case{"bevel1", kPlain | kBevel, 1, 19}, Case{"bevel3", kPlain | kBevel, 3, 19},
        Case{"bevel6", kPlain | kBevel, 6, 30}, Case{"recess", kPlain | kBevel | 16, 2, 19},
        Case{"recess_alone", kPlain | 16, 0, 19}, Case{"sunken", kPlain | kBevel | 32768, 2, 19},
        Case{"chisel11", kPlain | 8, 0, 11}, Case{"chisel19", kPlain | kBevel | 8, 3, 19},
        Case{"chisel30", kPlain | 8, 0, 30}, Case{"shadow", kPlain | 32, 0, 19},
        Case{"left", kPlain | kBevel, 3, 19, 8}, Case{"right", kPlain | kBevel | 8, 3, 19, 16},
        Case{"underline", kPlain | kMouse | 2048 | 32, 0, 19, 0, 'o'},
        Case{"underline_not_a_mouse_button", kPlain | 2048, 0, 19, 0, 'o'},
        Case{"highlight", kPlain | kMouse, 0, 19, 2, 'a'},
        Case{"selected", kPlain | kBevel | kMouse, 3, 19, 0, 0, 1}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ButtonInAViewport, IsCutAtTheViewportsSides) {
  // A selected button with a bevel and a recess, its face (42,32)-(132,50) at 2,2 of a viewport
  // from (40,30): the recess (to 37,27-137,55) and the bevel reach past the viewport's left and
  // top sides, the face, the selection's XOR and the label "Board" (67,38)-(106,45) past its
  // right side in the first viewport, past its bottom side in the second.
  const Case c{"cut", kPlain | kBevel | kMouse | 16, 3, 19, 0, 0, 1};
  for (const auto& [right, bottom] : {std::pair{100, 56}, {120, 42}}) {
    std::string data = commands(c, "Board", 2, 2, 2);
    data.insert(4, "v" + mega(40, 2) + mega(30, 2) + mega(right, 2) + mega(bottom, 2) + "|");
    Expected e = expected(c, "Board", 42, 32);
    for (int y = 0; y < Screen::kHeight; ++y) {
      for (int x = 0; x < Screen::kWidth; ++x) {
        if (x < 40 || x > right || y < 30 || y > bottom) e.set(x, y, 0);
      }
    }
    testing::expect_pixels(testing::drawn(data).screen(), e,
                           "to " + std::to_string(right) + "," + std::to_string(bottom));
  }
}

TEST(StrokedLabel, IsMeasuredAndDrawnInTheFontAtTheTextSize) {
  // The test font at size 4 (1/1): 'A' 8 wide, up 10 units from its origin and 6 along the top;
  // 'B' 5 wide, a stroke 3 units below the origin from 0 to 4. "AB" is 13 wide; its rows from
  // the capitals' top to the base line are 11. The face is 100,100-190,118 (91 by 19).
  const auto draw_ab = [](Expected& e, int x, int y, int colour) {
    e.vline(x, y, y + 10, colour);
    e.hline(x, x + 6, y, colour);
    e.hline(x + 8, x + 12, y + 13, colour);
  };
  const Case c{"stroked", kPlain | kMouse | 2048 | 32, 0, 19, 0, 'A'};
  // The face, the label's shadow a pixel lower right, the label with its top left at x,y, and the
  // hot key's underline two rows below the base line (y + 10 + 1 + 2), 7 long, with its shadow.
  const auto expected_at = [&](int x, int y) {
    Expected e;
    e.rect(100, 100, 190, 118, kSurface);
    draw_ab(e, x + 1, y + 1, kBack);
    draw_ab(e, x, y, kFore);
    e.hline(x + 1, x + 7, y + 14, kBack);
    e.hline(x, x + 6, y + 13, kUnderline);
    return e;
  };
  // Centred: x 100 + (91 - 13) / 2 = 139, y 100 + (19 - 11) / 2 = 104. On the left: 2 pixels
  // left of the face, x 100 - 2 - 13 = 85.
  const Expected centred = expected_at(139, 104);
  const Expected left = expected_at(85, 104);
  for (const auto& [orientation, expected_screen] : {std::pair{2, &centred}, {1, &left}}) {
    testing::MapResources resources({{"TRIP.CHR", testing::test_font()}}, {});
    Terminal t(resources);
    std::string data = commands(c, "AB", orientation);
    data.insert(4, "Y01000400|");
    t.receive(data);
    testing::expect_pixels(t.screen(), *expected_screen,
                           "orientation " + std::to_string(orientation));
    EXPECT_TRUE(t.not_drawn().empty());
  }
}

TEST(StrokedLabel, WithoutTheFontFileTheButtonIsDrawnAndItsLabelListed) {
  testing::MapResources resources({}, {});
  Terminal t(resources);
  std::string data = commands(Case{"plain", kPlain, 0, 19}, "AB");
  data.insert(4, "Y01000400|");
  t.receive(data);
  Expected face;
  face.rect(100, 100, 190, 118, kSurface);
  testing::expect_pixels(t.screen(), face, "no font");
  EXPECT_EQ(t.not_drawn(),
            std::vector<std::string>{"button label in stroked font 1 (TRIP.CHR: not here; the "
                                     "picture may differ there)"});
}

TEST(ButtonKinds, AStyleOfNoKindDrawsNothing) {
  // Flags 512+1024 (bevel, mouse) without plain, icon or clipboard.
  const Terminal t =
      testing::drawn("!|*|1B0000020SG0030E000F080500000B07000000|1U2S2S5K3C0000<>X<>\r\n");
  for (int y = 90; y < 130; ++y) {
    for (int x = 90; x < 200; ++x) EXPECT_EQ(t.screen().at(x, y), 0) << x << "," << y;
  }
}

TEST(ButtonKinds, AClipboardButtonPastesTheClipboardAsItsFace) {
  // A 20x10 pixel block of colour 2 copied to the clipboard (1C), then a clipboard button
  // (flag 1) at (200,50) without a bevel: the block appears there.
  const Terminal t = testing::drawn(
      "!|*|S0102|B0A0A0T0J|1C0A0A0T0J0|1B00000200010000000F080500000B07000000|"
      "1U5K1E00000000<><>\r\n");
  EXPECT_EQ(t.screen().at(200, 50), 2);
  EXPECT_EQ(t.screen().at(219, 59), 2);
  EXPECT_EQ(t.screen().at(220, 59), 0);
  EXPECT_EQ(t.screen().at(219, 60), 0);
}

}  // namespace
}  // namespace tessarel::view
