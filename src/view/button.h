#pragma once

#include <string_view>

#include "view/graphics.h"

namespace tessarel::view {

// The parameters of the button style command, as the command gives them.
struct ButtonStyle {
  int width = 0;
  int height = 0;
  int orientation = 2;
  int flags = 0;
  int bevel_size = 0;
  int label_colour = 15;
  int shadow_colour = 0;
  int bright = 15;
  int dark = 8;
  int surface = 7;
  int group = 0;
  int flags2 = 0;
  int underline_colour = 15;
  int corner_colour = 7;
};

// Flags of the style's first flag word.
namespace button_flag {
inline constexpr int kClipboard = 1;
inline constexpr int kChisel = 8;
inline constexpr int kRecess = 16;
inline constexpr int kDropShadow = 32;
inline constexpr int kAutoStamp = 64;
inline constexpr int kIcon = 128;
inline constexpr int kPlain = 256;
inline constexpr int kBevel = 512;
inline constexpr int kMouse = 1024;
inline constexpr int kUnderlineHotKey = 2048;
inline constexpr int kAdjustVertical = 8192;
inline constexpr int kSunken = 32768;
}  // namespace button_flag

// Flags of the second flag word.
namespace button_flag2 {
inline constexpr int kHighlightHotKey = 2;
inline constexpr int kLeftJustify = 8;
inline constexpr int kRightJustify = 16;
}  // namespace button_flag2

// One button command: the corners (the lower right one is the first pixel past the button),
// hot key, flags (1: drawn selected) and the text "icon<>label<>host command".
struct ButtonCommand {
  Point corner0;
  Point corner1;
  int hot_key = 0;
  int flags = 0;
  std::string_view text;
};

// The face a button's label is drawn in: the 8x8 face, or a stroked font at a size's scale.
// Either is measured the same way: the advance of each character, the rows from the capitals'
// top to the base line (7 in the 8x8 face) and on to the lowest descender (8).
struct LabelFace {
  const StrokeFont* stroked = nullptr;  // null: the 8x8 face
  StrokeScale scale{1, 1};

  [[nodiscard]] int advance(unsigned char c) const;
  [[nodiscard]] int width(std::string_view text) const;
  [[nodiscard]] int capital_rows() const;
  [[nodiscard]] int full_rows() const;
};

// Where a button's parts fall on the screen; computed from the style and the command alone.
struct ButtonLayout {
  Box face;     // the base image, filled with the surface colour for a plain button
  Box outline;  // the face with its bevel
  int label_x = 0;
  int label_y = 0;
  std::string_view label;
};

// `image` is the size of the clipboard for a clipboard button (the face is then the pasted
// image), ignored otherwise.
ButtonLayout layout_button(const ButtonStyle& style, const ButtonCommand& command, Point origin,
                           const Image* image = nullptr, const LabelFace& face = {});

enum class ButtonDrawn { kDrawn, kIconNotDrawn, kNothing };

// Draws the button, its label in `label` (running right whatever the text direction; no label
// when null).
// A style with the auto-stamp flag turns into a clipboard style once the first button's image is
// on the clipboard, as the terminals do. An icon button's face is `icon`, the picture of the icon
// the button names; without it the button is not drawn. A clipboard button with an empty
// clipboard, or a style of none of the three kinds (plain, icon, clipboard), draws nothing.
ButtonDrawn draw_button(Graphics& graphics, ButtonStyle& style, const ButtonCommand& command,
                        const LabelFace* label, const Image* icon = nullptr);

// The icon a button's text names: what comes before its first "<>".
std::string_view icon_of(std::string_view text);

}  // namespace tessarel::view
