#include "view/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "platform/curve_maths.h"
#include "view/font_8x8.h"
#include "view/pixel_row.h"

namespace tessarel::view {

namespace {

constexpr std::array<FillPattern, 12> kStandardPatterns = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // background
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // light hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // heavy cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaving lines
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
}};

// The line patterns of line styles 0-3 (solid, dotted, centre, dashed).
constexpr std::array<std::uint16_t, 4> kLinePatterns = {0xFFFF, 0x3333, 0x1E3F, 0x1F1F};

// Coordinates beyond this are far off the screen; clamping them keeps the arithmetic small
// without changing what is drawn inside the screen (lines are clamped as a whole, see line()).
constexpr int kFar = 1 << 20;

// `value` rounded to the nearest whole number, halves away from zero, as std::lround rounds (for
// values far smaller than 2^52, where the fraction is exact); the maths library is not loaded
// for it.
int rounded(double value) {
  auto whole = static_cast<int>(value);  // towards zero
  const double fraction = value - whole;
  if (fraction >= 0.5) ++whole;
  if (fraction <= -0.5) --whole;
  return whole;
}

// Whether the parametric angle of an ellipse point lies on the arc from start to end,
// counterclockwise, in degrees.
bool on_arc(double angle, int start, int end) {
  if (end - start >= 360) return true;
  double from = start % 360;
  double to = end % 360;
  if (from < 0) from += 360;
  if (to < 0) to += 360;
  if (from <= to) return angle >= from && angle <= to;
  return angle >= from || angle <= to;
}

// A flood fill's region as it is found: one run of pixels on one row, and the run in the row
// above or below that it was found from (none for the seed's run).
struct FillRun {
  std::int16_t y;
  std::int16_t left;
  std::int16_t right;
  std::int32_t parent;
};

// The pixels a flood fill has taken so far, one bit each for the whole screen. It is made once
// and kept clear between fills: a fill clears exactly the runs it added, so a fill costs what its
// region costs, not what the screen holds.
class FillMask {
 public:
  [[nodiscard]] bool has(int x, int y) const {
    const std::size_t bit = index(x, y);
    return ((words_[bit / 64] >> (bit % 64)) & 1U) != 0;
  }
  void add(int y, int left, int right) { set(y, left, right, true); }
  void remove(int y, int left, int right) { set(y, left, right, false); }

 private:
  static std::size_t index(int x, int y) {
    return (static_cast<std::size_t>(y) * Screen::kWidth) + static_cast<std::size_t>(x);
  }
  // The bits of a run: the first and last words in part, those between whole.
  void set(int y, int left, int right, bool on) {
    const std::size_t first = index(left, y);
    const std::size_t last = index(right, y);
    const std::size_t last_word = last / 64;
    const std::uint64_t head = ~std::uint64_t{0} << (first % 64);
    const std::uint64_t tail = ~std::uint64_t{0} >> (63 - (last % 64));
    const auto apply = [&](std::size_t word, std::uint64_t bits) {
      words_[word] = on ? (words_[word] | bits) : (words_[word] & ~bits);
    };
    std::size_t word = first / 64;
    if (word == last_word) {
      apply(word, head & tail);
      return;
    }
    apply(word, head);
    for (++word; word < last_word; ++word) words_[word] = on ? ~std::uint64_t{0} : 0;
    apply(last_word, tail);
  }

  std::vector<std::uint64_t> words_ = std::vector<std::uint64_t>(
      ((static_cast<std::size_t>(Screen::kWidth) * Screen::kHeight) + 63) / 64);
};

// One for the thread: a picture is drawn on one thread, one fill at a time.
FillMask& fill_mask() {
  thread_local FillMask mask;
  return mask;
}

// The runs of the fill being found, likewise one list for the thread, emptied after each fill but
// kept with its room: a scene fills many regions, and each would otherwise grow a list anew.
std::vector<FillRun>& fill_runs() {
  thread_local std::vector<FillRun> runs;
  return runs;
}

}  // namespace

const FillPattern& standard_fill_pattern(int number) {
  return kStandardPatterns[static_cast<std::size_t>(std::clamp(number, 0, 11))];
}

Graphics::Graphics(Screen& screen) : screen_(screen) { reset(); }

void Graphics::reset() {
  viewport_ = Box{0, 0, Screen::kWidth - 1, Screen::kHeight - 1};
  viewport_defined_ = true;
  colour_ = 15;
  xor_mode_ = false;
  line_pattern_ = 0xFFFF;
  thickness_ = 1;
  fill_pattern_ = standard_fill_pattern(1);
  fill_colour_ = 15;
  position_ = Point{0, 0};
  font_ = 0;
  direction_ = 0;
  size_ = 1;
}

void Graphics::set_viewport(Box box) {
  if (box.left == 0 && box.top == 0 && box.right == 0 && box.bottom == 0) {
    viewport_defined_ = false;
    return;
  }
  if (box.left > box.right || box.top > box.bottom) return;
  box.left = std::clamp(box.left, 0, Screen::kWidth - 1);
  box.right = std::clamp(box.right, 0, Screen::kWidth - 1);
  box.top = std::clamp(box.top, 0, Screen::kHeight - 1);
  box.bottom = std::clamp(box.bottom, 0, Screen::kHeight - 1);
  viewport_ = box;
  viewport_defined_ = true;
}

void Graphics::set_line_style(int style, unsigned user_pattern, int thickness) {
  if (style >= 0 && style < 4) {
    line_pattern_ = kLinePatterns[static_cast<std::size_t>(style)];
  } else if (style == 4) {
    // The terminals put the user pattern's least significant bit on the line's first pixel.
    std::uint16_t reversed = 0;
    for (int bit = 0; bit < 16; ++bit) {
      if ((user_pattern >> bit) & 1U) {
        reversed = static_cast<std::uint16_t>(reversed | (0x8000U >> bit));
      }
    }
    line_pattern_ = reversed;
  }
  thickness_ = thickness >= 3 ? 3 : 1;
}

void Graphics::set_fill_style(int pattern, int colour) {
  fill_pattern_ = standard_fill_pattern(pattern);
  fill_colour_ = static_cast<std::uint8_t>(colour & 15);
}

void Graphics::set_fill_pattern(const FillPattern& rows, int colour) {
  fill_pattern_ = rows;
  fill_colour_ = static_cast<std::uint8_t>(colour & 15);
}

void Graphics::set_font(int font, int direction, int size) {
  font_ = font;
  direction_ = direction == 1 ? 1 : 0;
  size_ = std::clamp(size, 1, 10);
}

bool Graphics::in_viewport(int x, int y) const {
  return viewport_defined_ && x >= viewport_.left && x <= viewport_.right && y >= viewport_.top &&
         y <= viewport_.bottom;
}

void Graphics::plot(int x, int y, std::uint8_t colour, bool use_write_mode) {
  if (!in_viewport(x, y)) return;
  if (use_write_mode && xor_mode_) {
    screen_.set(x, y, static_cast<std::uint8_t>(screen_.at(x, y) ^ colour));
  } else {
    screen_.set(x, y, colour);
  }
}

bool Graphics::clip_run(int y, int& left, int& right) const {
  if (!viewport_defined_ || y < viewport_.top || y > viewport_.bottom) return false;
  left = std::max(left, viewport_.left);
  right = std::min(right, viewport_.right);
  return left <= right;
}

void Graphics::fill_run(int y, int left, int right) {
  // Pixel x,y takes bit x%8 of pattern row y%8: the fill colour where it is set, 0 where not.
  const std::uint8_t bits = fill_pattern_[static_cast<std::size_t>(y & 7)];
  if (bits == 0xFF || bits == 0) {
    solid_run(y, left, right, bits == 0 ? 0 : fill_colour_, false);
    return;
  }
  // The pattern lies on groups of eight pixels from the left edge, as its row is eight pixels: the
  // first group of the run from the left end's place in it, the others whole.
  const PixelRow row = pixel_row(kPixelMasks[bits], fill_colour_, 0);
  std::uint8_t* const out = screen_.row(y);
  int x = left;
  if ((x & 7) != 0) {
    const int head = std::min(8 - (x & 7), right - x + 1);
    put_pixels(out, x, row << static_cast<unsigned>(4 * (x & 7)), head);
    x += head;
  }
  for (; x + 7 <= right; x += 8) put_pixels(out, x, row);
  if (x <= right) put_pixels(out, x, row, right - x + 1);
}

void Graphics::solid_run(int y, int left, int right, std::uint8_t colour, bool xor_onto) {
  if (xor_onto) {
    screen_.xor_fill(y, left, right, colour);
  } else {
    screen_.fill(y, left, right, colour);
  }
}

void Graphics::pixel(Point p) { plot(viewport_.left + p.x, viewport_.top + p.y, colour_, false); }

void Graphics::thin_line(Point from, Point to, unsigned& pattern_bit) {
  // Lines are drawn downwards from their upper end (a level one as given), and a point halfway
  // between two pixels goes to the one farther along: this is where the pattern starts and how
  // the pixels fall in the terminals' pictures.
  if (to.y < from.y) std::swap(from, to);
  const int dx = std::abs(to.x - from.x);
  const int dy = std::abs(to.y - from.y);
  const int sx = to.x >= from.x ? 1 : -1;
  const int sy = to.y >= from.y ? 1 : -1;
  int x = from.x;
  int y = from.y;
  const auto put = [&] {
    if ((line_pattern_ >> (15 - (pattern_bit & 15))) & 1) plot(x, y, colour_, true);
    ++pattern_bit;
  };
  // One step along the longer axis for every pixel; a step along the shorter one when the error
  // term says the line has drifted half a pixel off.
  const auto walk = [&](int& along, int& across, int along_step, int across_step, int length,
                        int rise) {
    int d = 2 * rise - length;
    for (int i = 0; i <= length; ++i) {
      put();
      if (d >= 0) {
        across += across_step;
        d -= 2 * length;
      }
      d += 2 * rise;
      along += along_step;
    }
  };
  if (dx >= dy) {
    walk(x, y, sx, sy, dx, dy);
  } else {
    walk(y, x, sy, sx, dy, dx);
  }
}

void Graphics::line(Point from, Point to) {
  if (!viewport_defined_) return;
  Point a{viewport_.left + std::clamp(from.x, -kFar, kFar),
          viewport_.top + std::clamp(from.y, -kFar, kFar)};
  Point b{viewport_.left + std::clamp(to.x, -kFar, kFar),
          viewport_.top + std::clamp(to.y, -kFar, kFar)};
  // A line entirely off one side of the screen draws nothing; skipping it keeps huge
  // coordinates from costing time.
  if ((a.x < 0 && b.x < 0) || (a.y < 0 && b.y < 0) ||
      (a.x >= Screen::kWidth && b.x >= Screen::kWidth) ||
      (a.y >= Screen::kHeight && b.y >= Screen::kHeight)) {
    return;
  }
  if (std::abs(b.x - a.x) > 4 * Screen::kWidth || std::abs(b.y - a.y) > 4 * Screen::kHeight) {
    // Far-reaching lines are cut to a long stretch around the screen; the pattern phase of
    // such a line is not kept.
    const double length = platform::curve_maths().hypot(b.x - a.x, b.y - a.y);
    const double ux = (b.x - a.x) / length;
    const double uy = (b.y - a.y) / length;
    const double cx = (Screen::kWidth / 2.0) - a.x;
    const double cy = (Screen::kHeight / 2.0) - a.y;
    const double along = (cx * ux) + (cy * uy);
    const double reach = Screen::kWidth + Screen::kHeight;
    const double t0 = std::max(0.0, along - reach);
    const double t1 = std::min(length, along + reach);
    if (t0 >= t1) return;
    const Point na{rounded(a.x + (ux * t0)), rounded(a.y + (uy * t0))};
    b = Point{rounded(a.x + (ux * t1)), rounded(a.y + (uy * t1))};
    a = na;
  }
  if (!clip_to_viewport(a, b)) return;
  unsigned bit = 0;
  if (thickness_ == 1) {
    thin_line(a, b, bit);
    return;
  }
  // A thick line is three thin ones side by side across its minor axis.
  const bool mostly_horizontal = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
  for (int offset = -1; offset <= 1; ++offset) {
    bit = 0;
    if (mostly_horizontal) {
      thin_line(Point{a.x, a.y + offset}, Point{b.x, b.y + offset}, bit);
    } else {
      thin_line(Point{a.x + offset, a.y}, Point{b.x + offset, b.y}, bit);
    }
  }
}

bool Graphics::clip_to_viewport(Point& a, Point& b) const {
  // Cohen-Sutherland: a line that leaves the viewport is cut at its edge and drawn from there, as
  // the terminals draw it (the cut end decides where its pixels fall).
  const auto code = [this](Point p) {
    int c = 0;
    if (p.x < viewport_.left) c |= 1;
    if (p.x > viewport_.right) c |= 2;
    if (p.y < viewport_.top) c |= 4;
    if (p.y > viewport_.bottom) c |= 8;
    return c;
  };
  int ca = code(a);
  int cb = code(b);
  for (int round = 0; round < 8; ++round) {
    if ((ca | cb) == 0) return true;
    if ((ca & cb) != 0) return false;
    const int out = ca != 0 ? ca : cb;
    Point& p = ca != 0 ? a : b;
    const Point& other = ca != 0 ? b : a;
    // The cut is measured from the end outside, its fraction of a pixel dropped.
    const long long dx = static_cast<long long>(other.x) - p.x;
    const long long dy = static_cast<long long>(other.y) - p.y;
    const auto along = [](int from, long long span, long long part, long long whole) {
      return static_cast<int>(from + (span * part / whole));
    };
    if ((out & 8) != 0) {
      p = Point{along(p.x, dx, viewport_.bottom - p.y, dy), viewport_.bottom};
    } else if ((out & 4) != 0) {
      p = Point{along(p.x, dx, viewport_.top - p.y, dy), viewport_.top};
    } else if ((out & 2) != 0) {
      p = Point{viewport_.right, along(p.y, dy, viewport_.right - p.x, dx)};
    } else {
      p = Point{viewport_.left, along(p.y, dy, viewport_.left - p.x, dx)};
    }
    ca = code(a);
    cb = code(b);
  }
  return (ca | cb) == 0;
}

void Graphics::rectangle(Point a, Point b) {
  line(Point{a.x, a.y}, Point{b.x, a.y});
  line(Point{b.x, a.y}, Point{b.x, b.y});
  line(Point{b.x, b.y}, Point{a.x, b.y});
  line(Point{a.x, b.y}, Point{a.x, a.y});
}

void Graphics::bar(Point a, Point b) {
  if (!viewport_defined_) return;
  const Box box =
      within_viewport(Box{viewport_.left + std::min(a.x, b.x), viewport_.top + std::min(a.y, b.y),
                          viewport_.left + std::max(a.x, b.x), viewport_.top + std::max(a.y, b.y)});
  if (box.left > box.right) return;
  for (int y = box.top; y <= box.bottom; ++y) fill_run(y, box.left, box.right);
}

void Graphics::polygon(const std::vector<Point>& points, bool closed) {
  if (points.empty()) return;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) line(points[i], points[i + 1]);
  if (closed && points.size() > 1) line(points.back(), points.front());
}

void Graphics::fill_spans(const std::vector<Point>& points) {
  // Even-odd scan conversion, row by row: the pixels between the first and second crossing of
  // the outline, the third and fourth, and so on, both crossings' pixels included.
  int top = kFar;
  int bottom = -kFar;
  for (const Point& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  top = std::max(top, viewport_.top);
  bottom = std::min(bottom, viewport_.bottom);
  std::vector<long long> crossings;
  for (int y = top; y <= bottom; ++y) {
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point& p = points[i];
      const Point& q = points[(i + 1) % points.size()];
      if (p.y == q.y) continue;
      // Each edge is walked from its upper end, the step across cut towards zero: an edge that
      // slants left going down keeps its fill inside it, one that slants right lets it reach a
      // pixel past it, as the terminals fill.
      const Point& upper = p.y < q.y ? p : q;
      const Point& lower = p.y < q.y ? q : p;
      if (y < upper.y || y >= lower.y) continue;
      const long long across =
          static_cast<long long>(lower.x - upper.x) * (y - upper.y) / (lower.y - upper.y);
      crossings.push_back(upper.x + across);
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const auto from = static_cast<int>(std::max<long long>(crossings[i], viewport_.left));
      const auto to = static_cast<int>(std::min<long long>(crossings[i + 1], viewport_.right));
      if (from <= to) fill_run(y, from, to);
    }
  }
}

void Graphics::fill_polygon(const std::vector<Point>& points) {
  if (!viewport_defined_ || points.size() < 2) return;
  std::vector<Point> absolute;
  absolute.reserve(points.size());
  for (const Point& p : points) {
    absolute.push_back(Point{viewport_.left + std::clamp(p.x, -kFar, kFar),
                             viewport_.top + std::clamp(p.y, -kFar, kFar)});
  }
  fill_spans(absolute);
  polygon(points, true);
}

void Graphics::flood_fill(Point seed, int border) {
  if (!viewport_defined_) return;
  const int sx = viewport_.left + seed.x;
  const int sy = viewport_.top + seed.y;
  if (!in_viewport(sx, sy)) return;
  const auto border_colour = static_cast<std::uint8_t>(border & 15);
  if (screen_.at(sx, sy) == border_colour) return;
  // Every pixel not of the border colour that joins the seed through its four neighbours is
  // filled. The region is found first, as runs of pixels on a row, and painted after, so a fill
  // colour equal to the border or a pattern cannot make the fill run on or stop early.
  FillMask& taken = fill_mask();
  std::vector<FillRun>& runs = fill_runs();
  // The mask and the runs are left clear however the search ends, also when memory runs out.
  struct ClearOnExit {
    FillMask& mask;
    std::vector<FillRun>& runs;
    ClearOnExit(FillMask& m, std::vector<FillRun>& r) : mask(m), runs(r) {}
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;
    ~ClearOnExit() {
      for (const FillRun& run : runs) mask.remove(run.y, run.left, run.right);
      runs.clear();
    }
  } const clear(taken, runs);
  // A run is the whole stretch of a row between pixels of the border colour (or the viewport's
  // sides): a stretch is taken all at once or not at all, so one pixel of it tells which, and
  // the border colour alone bounds it.
  const int first = viewport_.left;
  const int last = viewport_.right;
  // The right end of the stretch of row y that x is on.
  const auto stretch_end = [&](int y, int x) {
    const int border_at = x < last ? screen_.find(y, x + 1, last, border_colour) : -1;
    return border_at < 0 ? last : border_at - 1;
  };
  // Takes the stretch of row y that x is on as a run found from run `parent`; its right end.
  const auto take = [&](int x, int y, std::int32_t parent) {
    const int border_before = x > first ? screen_.find_last(y, first, x - 1, border_colour) : -1;
    const int left = border_before < 0 ? first : border_before + 1;
    const int right = stretch_end(y, x);
    runs.push_back(FillRun{static_cast<std::int16_t>(y), static_cast<std::int16_t>(left),
                           static_cast<std::int16_t>(right), parent});
    taken.add(y, left, right);
    return right;
  };
  take(sx, sy, -1);
  // Each run in turn passes the fill on to the stretches not taken yet that it touches in the
  // rows above and below. In the row of the run it was found from, that run's own pixels need no
  // look.
  struct Look {
    int y;
    int from;
    int to;
  };
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const FillRun run = runs[i];
    // The terminals' fill does not pass from the viewport's first or last column into the row
    // above or below: a gap in a line there does not let the fill through.
    const int from = std::max<int>(run.left, first + 1);
    const int to = std::min<int>(run.right, last - 1);
    std::array<Look, 3> looks{{{run.y - 1, from, to}, {run.y + 1, from, to}, {run.y, 1, 0}}};
    if (run.parent >= 0) {
      const FillRun parent = runs[static_cast<std::size_t>(run.parent)];
      looks = {{{run.y + run.y - parent.y, from, to},
                {parent.y, from, std::min<int>(to, parent.left - 1)},
                {parent.y, std::max<int>(from, parent.right + 1), to}}};
    }
    for (const Look& look : looks) {
      if (look.from > look.to || look.y < viewport_.top || look.y > viewport_.bottom) continue;
      for (int x = look.from; x <= look.to; ++x) {
        if (screen_.at(x, look.y) == border_colour) continue;
        x = taken.has(x, look.y) ? stretch_end(look.y, x)
                                 : take(x, look.y, static_cast<std::int32_t>(i));
      }
    }
  }
  for (const FillRun& run : runs) {
    // The terminals leave the viewport's last pixel, its lower right corner, unfilled.
    const int right =
        run.y == viewport_.bottom && run.right == viewport_.right ? run.right - 1 : run.right;
    if (run.left <= right) fill_run(run.y, run.left, right);
  }
}

int Graphics::circle_y_radius(int radius) {
  // The aspect ratio of the 640x350 EGA screen, 7750/10000 (a pixel is 1/0.775 as high as
  // wide), applied in whole numbers with the fraction dropped: rounding made circles of some
  // radii a pixel taller than the terminals draw them.
  return static_cast<int>(static_cast<long long>(radius) * 7750 / 10000);
}

void Graphics::ellipse_points(Point centre, int x_radius, int y_radius,
                              std::vector<Point>& out) const {
  // Midpoint ellipse, one quadrant mirrored into four. As in Borland's graphics library, a radius
  // of 0 counts as 1, and an ellipse whose radii are both 1 is the one pixel at its centre: a
  // circle of radius 1 is a dot, not a dash, and an oval 0 wide is a sliver 3 wide, not a line.
  out.clear();
  x_radius = std::max(x_radius, 1);
  y_radius = std::max(y_radius, 1);
  if (x_radius == 1 && y_radius == 1) {
    out.push_back(centre);
    return;
  }
  const auto add4 = [&](int x, int y) {
    out.push_back(Point{centre.x + x, centre.y - y});
    out.push_back(Point{centre.x - x, centre.y - y});
    out.push_back(Point{centre.x - x, centre.y + y});
    out.push_back(Point{centre.x + x, centre.y + y});
  };
  const double a2 = static_cast<double>(x_radius) * x_radius;
  const double b2 = static_cast<double>(y_radius) * y_radius;
  int x = 0;
  int y = y_radius;
  double d1 = b2 - (a2 * y_radius) + (0.25 * a2);
  while (b2 * x <= a2 * y) {
    add4(x, y);
    if (d1 < 0) {
      d1 += b2 * (2 * x + 3);
    } else {
      d1 += (b2 * (2 * x + 3)) + (a2 * (-2 * y + 2));
      --y;
    }
    ++x;
  }
  double d2 = (b2 * (x + 0.5) * (x + 0.5)) + (a2 * (y - 1) * (y - 1)) - (a2 * b2);
  while (y >= 0) {
    add4(x, y);
    if (d2 > 0) {
      d2 += a2 * (-2 * y + 3);
    } else {
      d2 += (b2 * (2 * x + 2)) + (a2 * (-2 * y + 3));
      ++x;
    }
    --y;
  }
}

void Graphics::ellipse_arc(Point centre, int start_angle, int end_angle, int x_radius,
                           int y_radius) {
  if (!viewport_defined_ || start_angle == end_angle) return;
  x_radius = std::clamp(x_radius, 0, 4 * Screen::kWidth);
  y_radius = std::clamp(y_radius, 0, 4 * Screen::kWidth);
  const Point c{viewport_.left + std::clamp(centre.x, -kFar, kFar),
                viewport_.top + std::clamp(centre.y, -kFar, kFar)};
  const auto angle_of = platform::curve_maths().atan2;
  const auto on_this_arc = [&](int x, int y, double rx, double ry) {
    double angle = angle_of(-(y - c.y) / ry, (x - c.x) / rx) * 180.0 / std::numbers::pi;
    if (angle < 0) angle += 360;
    return on_arc(angle, start_angle, end_angle);
  };
  std::vector<Point> points;
  if (thickness_ == 1) {
    ellipse_points(c, x_radius, y_radius, points);
    const double rx = std::max(1, x_radius);
    const double ry = std::max(1, y_radius);
    for (const Point& p : points) {
      // The dot of the smallest ellipse belongs to every arc of it.
      if (points.size() == 1 || on_this_arc(p.x, p.y, rx, ry)) plot(p.x, p.y, colour_, false);
    }
    return;
  }
  // A thick arc is the band from the ellipse one pixel inside to the one a pixel outside, row by
  // row from the inner one's nearest pixel to the outer one's farthest: three pixels across on
  // the axes, and no pin-holes where the rings step past each other.
  const int rows = y_radius + 1;
  std::vector<int> outer(static_cast<std::size_t>((2 * rows) + 1), -1);
  std::vector<int> inner(outer.size(), -1);
  const auto record = [&](std::vector<int>& extent, int grow, bool farthest) {
    ellipse_points(c, x_radius + grow, y_radius + grow, points);
    for (const Point& p : points) {
      const int row = p.y - c.y + rows;
      const int across = std::abs(p.x - c.x);
      int& e = extent[static_cast<std::size_t>(row)];
      if (e < 0 || (farthest ? across > e : across < e)) e = across;
    }
  };
  record(outer, 1, true);
  if (x_radius > 0 && y_radius > 0) record(inner, -1, false);
  const double rx = std::max(1, x_radius);
  const double ry = std::max(1, y_radius);
  for (std::size_t row = 0; row < outer.size(); ++row) {
    if (outer[row] < 0) continue;
    const int y = c.y + static_cast<int>(row) - rows;
    if (y < viewport_.top || y > viewport_.bottom) continue;
    for (int across = std::max(inner[row], 0); across <= outer[row]; ++across) {
      for (const int x : {c.x - across, c.x + across}) {
        if (on_this_arc(x, y, rx, ry)) plot(x, y, colour_, false);
      }
    }
  }
}

void Graphics::filled_ellipse(Point centre, int x_radius, int y_radius) {
  if (!viewport_defined_) return;
  // Radii of 0 count as 1, as for the outline; the smallest ellipse is its outline's dot alone.
  x_radius = std::clamp(x_radius, 1, 4 * Screen::kWidth);
  y_radius = std::clamp(y_radius, 1, 4 * Screen::kWidth);
  if (x_radius == 1 && y_radius == 1) {
    ellipse_arc(centre, 0, 360, 1, 1);
    return;
  }
  const Point c{viewport_.left + std::clamp(centre.x, -kFar, kFar),
                viewport_.top + std::clamp(centre.y, -kFar, kFar)};
  for (int dy = -y_radius; dy <= y_radius; ++dy) {
    const int y = c.y + dy;
    if (y < viewport_.top || y > viewport_.bottom) continue;
    const double t = static_cast<double>(dy) / y_radius;
    const int half = rounded(x_radius * std::sqrt(std::max(0.0, 1 - t * t)));
    const int from = std::max(c.x - half, viewport_.left);
    const int to = std::min(c.x + half, viewport_.right);
    if (from <= to) fill_run(y, from, to);
  }
  ellipse_arc(centre, 0, 360, x_radius, y_radius);
}

void Graphics::pie_slice(Point centre, int start_angle, int end_angle, int x_radius, int y_radius) {
  if (!viewport_defined_) return;
  x_radius = std::clamp(x_radius, 0, 4 * Screen::kWidth);
  y_radius = std::clamp(y_radius, 0, 4 * Screen::kWidth);
  // The point of the ellipse at `degrees`, counterclockwise from the right.
  const auto sine_and_cosine = platform::curve_maths().sincos;
  const auto edge = [&](double degrees) {
    double sine = 0;
    double cosine = 0;
    sine_and_cosine(degrees * std::numbers::pi / 180, &sine, &cosine);
    return Point{centre.x + rounded(x_radius * cosine), centre.y - rounded(y_radius * sine)};
  };
  // A slice runs counterclockwise from the smaller angle to the larger, whichever is given first;
  // one of 360 degrees or more is the whole ellipse, filled; one of no degrees is a dot at the
  // centre.
  if (start_angle > end_angle) std::swap(start_angle, end_angle);
  if (start_angle == end_angle) {
    plot(viewport_.left + centre.x, viewport_.top + centre.y, colour_, false);
    return;
  }
  if (end_angle - start_angle >= 360) {
    filled_ellipse(centre, x_radius, y_radius);
    return;
  }
  // The slice as a polygon of its arc, filled; then the arc and the two radii in the colour.
  std::vector<Point> outline{centre};
  const int span = end_angle - start_angle;
  const int steps = std::max(2, span / 2);
  for (int i = 0; i <= steps; ++i) {
    outline.push_back(edge(start_angle + (static_cast<double>(span) * i / steps)));
  }
  std::vector<Point> absolute;
  absolute.reserve(outline.size());
  for (const Point& p : outline) {
    absolute.push_back(Point{viewport_.left + p.x, viewport_.top + p.y});
  }
  fill_spans(absolute);
  ellipse_arc(centre, start_angle, end_angle, x_radius, y_radius);
  const std::uint16_t saved = line_pattern_;
  line_pattern_ = 0xFFFF;
  line(centre, edge(start_angle));
  line(centre, edge(end_angle));
  line_pattern_ = saved;
}

void Graphics::bezier(const std::array<Point, 4>& controls, int segments) {
  if (segments <= 0) return;
  segments = std::min(segments, 4096);
  // The curve's points at t = i/segments, their fractions dropped (towards zero), joined by
  // straight lines: a point rounded instead sits a pixel off about every other time.
  Point previous = controls[0];
  for (int i = 1; i <= segments; ++i) {
    const double t = static_cast<double>(i) / segments;
    const double u = 1 - t;
    const double b0 = u * u * u;
    const double b1 = 3 * u * u * t;
    const double b2 = 3 * u * t * t;
    const double b3 = t * t * t;
    const auto along = [&](int p0, int p1, int p2, int p3) {
      const double v = (b0 * p0) + (b1 * p1) + (b2 * p2) + (b3 * p3);
      return static_cast<int>(std::clamp(v, -static_cast<double>(kFar), static_cast<double>(kFar)));
    };
    const Point next{along(controls[0].x, controls[1].x, controls[2].x, controls[3].x),
                     along(controls[0].y, controls[1].y, controls[2].y, controls[3].y)};
    line(previous, next);
    previous = next;
  }
}

void Graphics::text(std::string_view bytes) {
  const int cell = 8 * size_;
  for (const char byte : bytes) {
    const Glyph8x8& glyph = kFont8x8[static_cast<unsigned char>(byte)];
    const int px = viewport_.left + position_.x;
    const int py = viewport_.top + position_.y;
    if (px < -kFar || px > kFar || py < -kFar || py > kFar) break;
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        if (((glyph[static_cast<std::size_t>(row)] >> (7 - column)) & 1) == 0) continue;
        for (int i = 0; i < size_; ++i) {
          for (int j = 0; j < size_; ++j) {
            if (direction_ == 0) {
              plot(px + (column * size_) + j, py + (row * size_) + i, colour_, true);
            } else {
              // Vertical text runs upwards, each glyph turned a quarter left; the first one's
              // cell lies below the position and to the left of it.
              plot(px - cell + (row * size_) + i, py + cell - ((column + 1) * size_) + j, colour_,
                   true);
            }
          }
        }
      }
    }
    if (direction_ == 0) {
      position_.x += cell;
    } else {
      position_.y -= cell;
    }
  }
}

void Graphics::stroked_text(const StrokeFont& font, std::string_view bytes) {
  const StrokeScale scale = stroke_scale(size_);
  const int top = scale.apply(font.capital_top());
  const std::uint16_t saved_pattern = line_pattern_;
  const int saved_thickness = thickness_;
  line_pattern_ = 0xFFFF;
  thickness_ = 1;
  for (const char byte : bytes) {
    const auto character = static_cast<std::uint8_t>(byte);
    const std::vector<Stroke>* glyph = font.glyph(character);
    if (glyph == nullptr) continue;
    if (std::abs(position_.x) > kFar || std::abs(position_.y) > kFar) break;
    // The glyph's point x,y (y up from the origin) on the screen, relative to the viewport.
    const auto place = [&](const Stroke& s) {
      if (direction_ == 0) {
        return Point{position_.x + scale.apply(s.x), position_.y + top - scale.apply(s.y)};
      }
      return Point{position_.x + top - scale.apply(s.y), position_.y - scale.apply(s.x)};
    };
    Point pen = position_;
    for (const Stroke& s : *glyph) {
      const Point to = place(s);
      if (s.draw) line(pen, to);
      pen = to;
    }
    const int advance = scale.apply(font.width(character));
    if (direction_ == 0) {
      position_.x += advance;
    } else {
      position_.y -= advance;
    }
  }
  line_pattern_ = saved_pattern;
  thickness_ = saved_thickness;
}

void Graphics::stroked_label(const StrokeFont& font, Point at, std::string_view bytes,
                             std::uint8_t colour) {
  const Point saved_position = position_;
  const std::uint8_t saved_colour = colour_;
  const bool saved_xor = xor_mode_;
  const int saved_direction = direction_;
  position_ = Point{at.x - viewport_.left, at.y - viewport_.top};
  colour_ = colour;
  xor_mode_ = false;
  direction_ = 0;
  stroked_text(font, bytes);
  position_ = saved_position;
  colour_ = saved_colour;
  xor_mode_ = saved_xor;
  direction_ = saved_direction;
}

void Graphics::erase_viewport() {
  if (!viewport_defined_) return;
  for (int y = viewport_.top; y <= viewport_.bottom; ++y) {
    solid_run(y, viewport_.left, viewport_.right, 0, false);
  }
}

void Graphics::copy_to_clipboard(Box box) {
  if (box.left < 0 || box.top < 0 || box.right >= Screen::kWidth || box.bottom >= Screen::kHeight ||
      box.left > box.right || box.top > box.bottom) {
    return;
  }
  clipboard_.width = box.right - box.left + 1;
  clipboard_.height = box.bottom - box.top + 1;
  clipboard_.pixels.clear();
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) clipboard_.pixels.push_back(screen_.at(x, y));
  }
}

void Graphics::paste_clipboard(Point top_left, int mode) {
  if (clipboard_.width == 0) return;
  put_image(clipboard_, top_left, mode);
}

void Graphics::put_image(const Image& image, Point top_left, int mode) {
  if (top_left.x < 0 || top_left.y < 0 || top_left.x > Screen::kWidth - image.width ||
      top_left.y > Screen::kHeight - image.height) {
    return;
  }
  std::size_t i = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x, ++i) {
      const int px = top_left.x + x;
      const int py = top_left.y + y;
      if (!in_viewport(px, py)) continue;
      const std::uint8_t source = image.pixels[i];
      const std::uint8_t target = screen_.at(px, py);
      std::uint8_t result = source;
      if (mode == 1) {
        result = static_cast<std::uint8_t>(target ^ source);
      } else if (mode == 2) {
        result = static_cast<std::uint8_t>(target | source);
      } else if (mode == 3) {
        result = static_cast<std::uint8_t>(target & source);
      } else if (mode == 4) {
        result = static_cast<std::uint8_t>(~source & 15);
      }
      screen_.set(px, py, result);
    }
  }
}

void Graphics::solid_hline(int left, int right, int y, std::uint8_t colour) {
  if (clip_run(y, left, right)) solid_run(y, left, right, colour, false);
}

void Graphics::solid_vline(int x, int top, int bottom, std::uint8_t colour) {
  if (!viewport_defined_ || x < viewport_.left || x > viewport_.right) return;
  for (int y = std::max(top, viewport_.top); y <= std::min(bottom, viewport_.bottom); ++y) {
    screen_.set(x, y, colour);
  }
}

Box Graphics::within_viewport(Box box) const {
  return Box{std::max(box.left, viewport_.left), std::max(box.top, viewport_.top),
             std::min(box.right, viewport_.right), std::min(box.bottom, viewport_.bottom)};
}

void Graphics::solid_bar(Box box, std::uint8_t colour) {
  const Box inside = within_viewport(box);
  for (int y = inside.top; y <= inside.bottom; ++y) {
    solid_hline(inside.left, inside.right, y, colour);
  }
}

void Graphics::xor_box(Box box, std::uint8_t colour) {
  if (!viewport_defined_) return;
  const Box inside = within_viewport(box);
  if (inside.left > inside.right) return;
  for (int y = inside.top; y <= inside.bottom; ++y) {
    solid_run(y, inside.left, inside.right, colour, true);
  }
}

void Graphics::glyph(int x, int y, std::uint8_t character, std::uint8_t colour) {
  const Glyph8x8& rows = kFont8x8[character];
  // A cell wholly inside the viewport, as a label's cells mostly are, is drawn a row at a time.
  const bool inside = viewport_defined_ && x >= viewport_.left && x <= viewport_.right - 7 &&
                      y >= viewport_.top && y <= viewport_.bottom - 7;
  for (int row = 0; row < 8; ++row) {
    const std::uint8_t bits = rows[static_cast<std::size_t>(row)];
    if (bits == 0) continue;
    if (inside) {  // the row's pixels at once, where the glyph is on
      const PixelRow on = kPixelMasks[bits];
      merge_pixels(screen_.row(y + row), x, pixel_row(on, colour, 0), on);
      continue;
    }
    for (int column = 0; column < 8; ++column) {
      if (((bits >> (7 - column)) & 1) != 0) plot(x + column, y + row, colour, false);
    }
  }
}

}  // namespace tessarel::view
