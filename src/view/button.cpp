#include "view/button.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tessarel::view {

namespace {

// Characters of the 8x8 face that reach below the base line; their hot-key underline sits one
// row lower.
bool has_descender(unsigned char c) {
  return c == 'g' || c == 'j' || c == 'p' || c == 'q' || c == 'y' || c == ',' || c == ';';
}

// The chisel's inset from the face's edges by the face's height.
struct Inset {
  int x;
  int y;
};
Inset chisel_inset(int height) {
  struct Step {
    int below;
    Inset inset;
  };
  constexpr std::array<Step, 8> kSteps = {{{12, {1, 1}},
                                           {25, {3, 2}},
                                           {40, {4, 3}},
                                           {75, {6, 5}},
                                           {150, {7, 5}},
                                           {200, {8, 6}},
                                           {250, {10, 7}},
                                           {300, {11, 8}}}};
  for (const Step& step : kSteps) {
    if (height < step.below) return step.inset;
  }
  return Inset{13, 9};
}

// A bevel `size` pixels deep just inside `box`: the top and left sides in `light`, the bottom and
// right in `shade`, and each of the four diagonals where they meet in `corner`.
void bevel_ring(Graphics& g, Box box, int size, std::uint8_t light, std::uint8_t shade,
                std::uint8_t corner) {
  for (int i = 0; i < size; ++i) {
    const int left = box.left + i;
    const int right = box.right - i;
    const int top = box.top + i;
    const int bottom = box.bottom - i;
    if (left > right || top > bottom) break;
    g.solid_hline(left + 1, right - 1, top, light);
    g.solid_vline(left, top + 1, bottom - 1, light);
    g.solid_hline(left + 1, right - 1, bottom, shade);
    g.solid_vline(right, top + 1, bottom - 1, shade);
    g.solid_hline(left, left, top, corner);
    g.solid_hline(right, right, top, corner);
    g.solid_hline(left, left, bottom, corner);
    g.solid_hline(right, right, bottom, corner);
  }
}

std::string_view label_of(std::string_view text) {
  const std::size_t first = text.find("<>");
  if (first == std::string_view::npos) return {};
  text.remove_prefix(first + 2);
  const std::size_t second = text.find("<>");
  return second == std::string_view::npos ? text : text.substr(0, second);
}

std::uint8_t colour(int value) { return static_cast<std::uint8_t>(value & 15); }

}  // namespace

std::string_view icon_of(std::string_view text) { return text.substr(0, text.find("<>")); }

int LabelFace::advance(unsigned char c) const {
  return stroked == nullptr ? 8 : scale.apply(stroked->width(c));
}

int LabelFace::width(std::string_view text) const {
  int total = 0;
  for (const char c : text) total += advance(static_cast<unsigned char>(c));
  return total;
}

int LabelFace::capital_rows() const {
  if (stroked == nullptr) return 7;
  return scale.apply(stroked->capital_top()) - scale.apply(stroked->baseline()) + 1;
}

int LabelFace::full_rows() const {
  if (stroked == nullptr) return 8;
  return scale.apply(stroked->capital_top()) - scale.apply(stroked->descender()) + 1;
}

ButtonLayout layout_button(const ButtonStyle& style, const ButtonCommand& command, Point origin,
                           const Image* image, const LabelFace& label_face) {
  ButtonLayout layout;
  const int left = origin.x + command.corner0.x;
  const int top = origin.y + command.corner0.y;
  int right = origin.x + command.corner1.x - 1;
  int bottom = origin.y + command.corner1.y - 1;
  const bool image_face = (style.flags & (button_flag::kClipboard | button_flag::kIcon)) != 0;
  if (image_face && image != nullptr) {
    right = left + image->width - 1;
    bottom = top + image->height - 1;
  } else if (style.width > 0 && style.height > 0) {
    right = left + style.width - 1;
    bottom = top + style.height - 1;
  }
  layout.face = Box{left, top, right, bottom};
  // A bevel is at least one pixel deep: size 0 draws as 1 in the terminals' pictures.
  const int bevel = (style.flags & button_flag::kBevel) != 0 ? std::max(style.bevel_size, 1) : 0;
  layout.outline = Box{left - bevel, top - bevel, right + bevel, bottom + bevel};
  layout.label = label_of(command.text);

  // The label is centred by its rows down to the base line, or to the lowest descender when the
  // style asks to centre descenders too.
  const int text_width = label_face.width(layout.label);
  const int capital_rows = label_face.capital_rows();
  const int text_height =
      (style.flags & button_flag::kAdjustVertical) != 0 ? label_face.full_rows() : capital_rows;
  const int face_width = right - left + 1;
  const int face_height = bottom - top + 1;
  const int indent = (style.flags & button_flag::kChisel) != 0 ? 20 : 10;
  const int centre_x = left + ((face_width - text_width) / 2);
  // Over a clipboard or icon image the label sits one row lower than over a plain face.
  const int image_drop =
      (style.flags & (button_flag::kClipboard | button_flag::kIcon)) != 0 ? 1 : 0;
  const int centre_y = top + ((face_height - text_height) / 2) + image_drop;
  switch (style.orientation) {
    case 0:  // above
      layout.label_x = centre_x;
      layout.label_y = layout.outline.top - 2 - label_face.full_rows();
      break;
    case 1:  // left
      layout.label_x = layout.outline.left - 2 - text_width;
      layout.label_y = top + ((face_height - capital_rows) / 2);
      break;
    case 3:  // right
      layout.label_x = layout.outline.right + 3;
      layout.label_y = top + ((face_height - capital_rows) / 2);
      break;
    case 4:  // below
      layout.label_x = centre_x;
      layout.label_y = layout.outline.bottom + 3;
      break;
    default:  // centre
      layout.label_x = centre_x;
      layout.label_y = centre_y;
      break;
  }
  if (style.orientation == 0 || style.orientation == 2 || style.orientation == 4) {
    // Justified labels keep their indent from the outer edge of the bevel.
    if ((style.flags2 & button_flag2::kLeftJustify) != 0) {
      layout.label_x = layout.outline.left + indent;
    } else if ((style.flags2 & button_flag2::kRightJustify) != 0) {
      layout.label_x = layout.outline.right + 1 - indent - text_width;
    }
  }
  return layout;
}

ButtonDrawn draw_button(Graphics& g, ButtonStyle& style, const ButtonCommand& command,
                        const LabelFace* label, const Image* icon) {
  const bool icon_face = (style.flags & button_flag::kIcon) != 0;
  if (icon_face && icon == nullptr) return ButtonDrawn::kIconNotDrawn;
  const bool clipboard = !icon_face && (style.flags & button_flag::kClipboard) != 0;
  if (!icon_face &&
      (clipboard ? g.clipboard() == nullptr : (style.flags & button_flag::kPlain) == 0)) {
    return ButtonDrawn::kNothing;
  }
  const Box vp = g.viewport();
  const ButtonLayout layout =
      layout_button(style, command, Point{vp.left, vp.top}, icon_face ? icon : g.clipboard(),
                    label != nullptr ? *label : LabelFace{});
  const Box face = layout.face;
  if (icon_face) {
    g.put_image(*icon, Point{face.left, face.top}, 0);
  } else if (clipboard) {
    g.paste_clipboard(Point{face.left, face.top}, 0);
  } else {
    g.solid_bar(face, colour(style.surface));
  }
  const int bevel = face.left - layout.outline.left;
  if (bevel > 0) {
    bevel_ring(g, layout.outline, bevel, colour(style.bright), colour(style.dark),
               colour(style.corner_colour));
  }
  if ((style.flags & button_flag::kRecess) != 0) {
    // A black outline around the button, and around that a one-pixel bevel turned inwards.
    const Box o = layout.outline;
    const Box black{o.left - 1, o.top - 1, o.right + 1, o.bottom + 1};
    g.solid_hline(black.left, black.right, black.top, 0);
    g.solid_hline(black.left, black.right, black.bottom, 0);
    g.solid_vline(black.left, black.top, black.bottom, 0);
    g.solid_vline(black.right, black.top, black.bottom, 0);
    bevel_ring(g, Box{o.left - 2, o.top - 2, o.right + 2, o.bottom + 2}, 1, colour(style.dark),
               colour(style.bright), colour(style.corner_colour));
  }
  if ((style.flags & button_flag::kSunken) != 0) {
    bevel_ring(g, face, 1, colour(style.dark), colour(style.bright), colour(style.corner_colour));
  }
  if ((style.flags & button_flag::kChisel) != 0) {
    // A groove: a dark outline and a bright one a pixel to the lower right of it.
    const Inset in = chisel_inset(face.bottom - face.top + 1);
    const int l = face.left + in.x;
    const int t = face.top + in.y;
    const int r = face.right - in.x;
    const int b = face.bottom - in.y;
    const std::uint8_t dark = colour(style.dark);
    g.solid_hline(l, r, t, dark);
    g.solid_vline(r - 1, t, b - 1, dark);
    g.solid_hline(l, r - 1, b - 1, dark);
    g.solid_vline(l, t, b, dark);
    const std::uint8_t bright = colour(style.bright);
    g.solid_hline(l + 1, r, t + 1, bright);
    g.solid_hline(l + 1, r, b, bright);
    g.solid_vline(l + 1, t + 1, b, bright);
    g.solid_vline(r, t + 1, b, bright);
  }

  int label_y = layout.label_y;
  if ((style.flags & button_flag::kAutoStamp) != 0) {
    // The image, bevel and all but without the recess, goes onto the clipboard, and the style
    // becomes one of clipboard buttons without the effects already in the image.
    g.copy_to_clipboard(layout.outline);
    style.flags &= ~(button_flag::kIcon | button_flag::kPlain | button_flag::kChisel |
                     button_flag::kBevel | button_flag::kAutoStamp | button_flag::kSunken);
    style.flags |= button_flag::kClipboard;
    ++label_y;  // the label then goes over a clipboard image
  }

  // The label, its drop shadow first; then the hot key marked in the underline colour.
  if (label != nullptr) {
    const bool shadow = (style.flags & button_flag::kDropShadow) != 0;
    const auto draw_text = [&](int x, int y, std::string_view text, std::uint8_t c) {
      if (label->stroked != nullptr) {
        g.stroked_label(*label->stroked, Point{x, y}, text, c);
        return;
      }
      for (std::size_t i = 0; i < text.size(); ++i) {
        g.glyph(x + (8 * static_cast<int>(i)), y, static_cast<unsigned char>(text[i]), c);
      }
    };
    if (shadow) {
      draw_text(layout.label_x + 1, label_y + 1, layout.label, colour(style.shadow_colour));
    }
    draw_text(layout.label_x, label_y, layout.label, colour(style.label_colour));
    const std::size_t hot = (style.flags & button_flag::kMouse) != 0
                                ? layout.label.find(static_cast<char>(command.hot_key & 0xFF))
                                : std::string_view::npos;
    if (hot != std::string_view::npos) {
      const int x = layout.label_x + label->width(layout.label.substr(0, hot));
      const auto hot_char = static_cast<unsigned char>(layout.label[hot]);
      if ((style.flags2 & button_flag2::kHighlightHotKey) != 0) {
        draw_text(x, label_y, layout.label.substr(hot, 1), colour(style.underline_colour));
      }
      if ((style.flags & button_flag::kUnderlineHotKey) != 0) {
        // Two rows below the base line (one more under a descender), one pixel short of the
        // character's advance.
        const int y = label_y + label->capital_rows() + (has_descender(hot_char) ? 3 : 2);
        const int length = label->advance(hot_char) - 1;
        if (shadow) g.solid_hline(x + 1, x + length, y + 1, colour(style.shadow_colour));
        g.solid_hline(x, x + length - 1, y, colour(style.underline_colour));
      }
    }
  }
  if ((command.flags & 1) != 0) g.xor_box(layout.outline, 15);
  return ButtonDrawn::kDrawn;
}

}  // namespace tessarel::view
