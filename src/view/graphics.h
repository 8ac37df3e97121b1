#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "view/screen.h"
#include "view/stroke_font.h"

namespace tessarel::view {

struct Point {
  int x;
  int y;
};

// A rectangle in screen pixels, both corners inclusive.
struct Box {
  int left;
  int top;
  int right;
  int bottom;
};

using FillPattern = std::array<std::uint8_t, 8>;

// A rectangle of screen pixels, as the clipboard holds it.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// The predefined fill patterns of the fill style command, eight rows of eight pixels each
// (leftmost pixel in the most significant bit), by pattern number 0-11.
const FillPattern& standard_fill_pattern(int number);

// The graphics side of a RIPscrip terminal: the drawing state that the commands set and the
// primitives they draw with, all in coordinates relative to the graphics viewport and clipped to
// it. The primitives draw the way the Borland graphics library of the terminals did: Bresenham
// lines stepped along the major axis, line patterns whose most significant bit falls on the
// first pixel, fill patterns fixed to the screen (pixel x,y takes bit x%8 of row y%8).
class Graphics {
 public:
  explicit Graphics(Screen& screen);

  // Back to the state at the start of a scene: full-screen viewport, colour 15, solid lines one
  // pixel wide, solid fill in colour 15, copy mode, 8x8 font, position 0,0.
  void reset();

  [[nodiscard]] Screen& screen() { return screen_; }

  void set_viewport(Box box);
  [[nodiscard]] bool viewport_defined() const { return viewport_defined_; }
  [[nodiscard]] Box viewport() const { return viewport_; }

  void set_colour(int colour) { colour_ = static_cast<std::uint8_t>(colour & 15); }
  [[nodiscard]] std::uint8_t colour() const { return colour_; }
  void set_xor_mode(bool on) { xor_mode_ = on; }
  [[nodiscard]] bool xor_mode() const { return xor_mode_; }
  void set_line_style(int style, unsigned user_pattern, int thickness);
  void set_fill_style(int pattern, int colour);
  void set_fill_pattern(const FillPattern& rows, int colour);
  void move_to(Point p) { position_ = p; }
  [[nodiscard]] Point position() const { return position_; }
  void set_font(int font, int direction, int size);
  [[nodiscard]] int font() const { return font_; }
  [[nodiscard]] int text_size() const { return size_; }

  // Primitives. Lines, rectangles, polygon outlines and text follow the write mode; pixels,
  // bars, fills, circles and ovals always copy, as the protocol has them.
  void pixel(Point p);
  void line(Point from, Point to);
  void rectangle(Point a, Point b);
  void bar(Point a, Point b);
  void polygon(const std::vector<Point>& points, bool closed);
  void fill_polygon(const std::vector<Point>& points);
  void flood_fill(Point seed, int border);
  void ellipse_arc(Point centre, int start_angle, int end_angle, int x_radius, int y_radius);
  void filled_ellipse(Point centre, int x_radius, int y_radius);
  void pie_slice(Point centre, int start_angle, int end_angle, int x_radius, int y_radius);
  void bezier(const std::array<Point, 4>& controls, int segments);
  // Draws text in the 8x8 font at the current position and moves the position past it.
  void text(std::string_view bytes);
  // Draws text in a stroked font at the current position in the current size and direction, and
  // moves the position past it. The text hangs from the position (the tops of the capitals on
  // it) and runs right, or, turned a quarter left, runs up with the tops of the capitals to the
  // left. The strokes are solid lines one pixel wide in the colour and the write mode.
  void stroked_text(const StrokeFont& font, std::string_view bytes);
  // The same text running right with the tops of its capitals' left end at an absolute point, in
  // a colour, copied: a button's label. The position and the drawing state stay as they were.
  void stroked_label(const StrokeFont& font, Point at, std::string_view bytes, std::uint8_t colour);
  void erase_viewport();

  // The clipboard: a copy of a rectangle of the screen (absolute corners), pasted back with the
  // put modes copy, xor, or, and, not (0-4). A paste that would reach past the screen is left
  // out, as is a copy of a rectangle that is not on the screen.
  void copy_to_clipboard(Box box);
  void paste_clipboard(Point top_left, int mode);
  // Puts an image (an icon, the clipboard) with its top left corner at an absolute point, with
  // the same put modes and the same rule for the screen's edge.
  void put_image(const Image& image, Point top_left, int mode);
  void set_clipboard(const Image& image) { clipboard_ = image; }
  [[nodiscard]] const Image* clipboard() const {
    return clipboard_.width > 0 ? &clipboard_ : nullptr;
  }
  void clear_clipboard() { clipboard_ = Image{}; }

  // Helpers for the buttons, in screen coordinates clipped to the viewport: a solid line or
  // rectangle in a given colour, copied.
  void solid_hline(int left, int right, int y, std::uint8_t colour);
  void solid_vline(int x, int top, int bottom, std::uint8_t colour);
  void solid_bar(Box box, std::uint8_t colour);
  void xor_box(Box box, std::uint8_t colour);
  void glyph(int x, int y, std::uint8_t character, std::uint8_t colour);

  // The radius in y of a circle of radius r on the 640x350 screen, whose pixels are higher than
  // wide.
  static int circle_y_radius(int radius);

 private:
  void plot(int x, int y, std::uint8_t colour, bool use_write_mode);
  // The part of the run left..right of row y (screen coordinates) inside the viewport, in left
  // and right; false when no pixel of it is.
  [[nodiscard]] bool clip_run(int y, int& left, int& right) const;
  // Pixels left..right of row y, all inside the viewport, in the fill pattern and colour.
  void fill_run(int y, int left, int right);
  // Pixels left..right of row y, all inside the viewport, in one colour, or that colour XORed
  // onto them.
  void solid_run(int y, int left, int right, std::uint8_t colour, bool xor_onto);
  void thin_line(Point from, Point to, unsigned& pattern_bit);
  bool clip_to_viewport(Point& a, Point& b) const;
  void ellipse_points(Point centre, int x_radius, int y_radius, std::vector<Point>& out) const;
  void fill_spans(const std::vector<Point>& points);
  [[nodiscard]] bool in_viewport(int x, int y) const;
  // The part of the box (in screen coordinates) inside the viewport; empty when none is.
  [[nodiscard]] Box within_viewport(Box box) const;

  Screen& screen_;
  Image clipboard_;
  Box viewport_{};
  bool viewport_defined_ = true;
  std::uint8_t colour_ = 15;
  bool xor_mode_ = false;
  std::uint16_t line_pattern_ = 0xFFFF;
  int thickness_ = 1;
  FillPattern fill_pattern_{};
  std::uint8_t fill_colour_ = 15;
  Point position_{0, 0};
  int font_ = 0;
  int direction_ = 0;
  int size_ = 1;
};

}  // namespace tessarel::view
