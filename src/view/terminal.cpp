#include "view/terminal.h"

#include <algorithm>
#include <array>
#include <optional>

#include "view/icon_file.h"

namespace tessarel::view {

namespace {

constexpr char kCtrlZ = 26;
// The terminals draw no polygon of more points.
constexpr int kMaxPolygonPoints = 512;

// Fixed-width MegaNum parameters read off the front of a command's arguments.
class Parameters {
 public:
  explicit Parameters(std::string_view arguments) : rest_(arguments) {}

  // The next parameter of `width` digits, or nothing when the arguments are cut short or hold a
  // character that is no digit.
  std::optional<int> next(std::size_t width) {
    if (rest_.size() < width) return std::nullopt;
    const int value = meganum(rest_.substr(0, width));
    rest_.remove_prefix(width);
    if (value < 0) return std::nullopt;
    return value;
  }
  // Reads `count` parameters of `width` digits; false when any is missing.
  template <std::size_t N>
  bool read(std::array<int, N>& values, std::size_t width) {
    for (int& value : values) {
      const std::optional<int> v = next(width);
      if (!v) return false;
      value = *v;
    }
    return true;
  }
  [[nodiscard]] std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// The text parameter with its escapes resolved: \! \| \\ become ! | \.
std::string unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      ++i;
    }
    out.push_back(text[i]);
  }
  return out;
}

// The BBS's macro that a line may hold; the BBS takes it out before it sends the line.
constexpr std::string_view kNoPauseMacro = "@NOPAUSE@";

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto upper = [](char c) {
             return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
           };
           return upper(x) == upper(y);
         });
}

// Where the next @NOPAUSE@ in `line` starts, at or after `from`; npos when there is none.
std::size_t find_macro(std::string_view line, std::size_t from) {
  for (std::size_t at = line.find('@', from); at != std::string_view::npos;
       at = line.find('@', at + 1)) {
    if (equal_ignoring_case(line.substr(at, kNoPauseMacro.size()), kNoPauseMacro)) return at;
  }
  return std::string_view::npos;
}

}  // namespace

int meganum(std::string_view digits) {
  int value = 0;
  for (const char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'Z') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'z') {
      digit = c - 'a' + 10;
    }
    if (digit < 0) return -1;
    value = (value * 36) + digit;
  }
  return value;
}

namespace {

Resources& no_resources() {
  static NoResources none;
  return none;
}

// What is kept of the icons read: more than a screen's worth of pixels many times over, and
// more names than any scene uses.
constexpr std::size_t kMaxKeptIconPixels = std::size_t{16} << 20;
constexpr std::size_t kMaxKeptIcons = 1024;

// Said of everything that is not drawn for want of a file the scene names.
constexpr std::string_view kMayDiffer = "the picture may differ there";

}  // namespace

Terminal::Terminal() : Terminal(no_resources()) {}

Terminal::Terminal(Resources& resources)
    : graphics_(screen_), text_(screen_), resources_(&resources) {}

const StrokeFont* Terminal::stroke_font(int font, std::string& why) {
  const std::string_view file = stroke_font_file(font);
  if (file.empty()) {
    why = "no such font";
    return nullptr;
  }
  const auto index = static_cast<std::size_t>(font);
  if (!font_looked_up_[index]) {
    font_looked_up_[index] = true;
    std::string where;
    const std::optional<std::string> bytes = resources_->font_file(file, where);
    std::string reason;
    if (bytes) fonts_[index] = StrokeFont::parse(*bytes, reason);
    font_missing_[index] = std::string(file) + ": " + (bytes ? reason : where);
  }
  why = font_missing_[index];
  return fonts_[index] ? &*fonts_[index] : nullptr;
}

const Image* Terminal::icon(std::string_view name, std::string& why) {
  std::string file = icon_file_name(name);
  for (char& c : file) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  if (const auto found = icons_.find(file); found != icons_.end()) {
    why = icon_missing_[file];
    return found->second ? &*found->second : nullptr;
  }
  std::string where;
  std::string reason;
  const std::optional<std::string> bytes = resources_->icon_file(file, where);
  std::optional<Image> image;
  if (bytes) image = parse_icon(*bytes, reason);
  why = file + ": " + (bytes ? reason : where);
  // Each icon is read once and kept, up to a bound on what is kept: a scene names a few icons,
  // and one of junk naming thousands is read again each time rather than kept whole.
  const std::size_t size = image ? image->pixels.size() : 0;
  if (kept_icon_pixels_ + size > kMaxKeptIconPixels || icons_.size() >= kMaxKeptIcons) {
    scratch_icon_ = std::move(image);
    return scratch_icon_ ? &*scratch_icon_ : nullptr;
  }
  kept_icon_pixels_ += size;
  icon_missing_[file] = why;
  const auto kept = icons_.emplace(file, std::move(image)).first;
  return kept->second ? &*kept->second : nullptr;
}

void Terminal::load_icon(std::string_view arguments) {
  Parameters p(arguments);
  std::array<int, 3> place{};
  std::array<int, 1> to_clipboard{};
  std::array<int, 1> reserved{};
  if (!p.read(place, 2) || !p.read(to_clipboard, 1) || !p.read(reserved, 2)) return;
  if (!graphics_.viewport_defined() || p.rest().empty()) return;
  std::string why;
  const Image* image = icon(p.rest(), why);
  if (image == nullptr) {
    mark_not_drawn("1I icon " + why + "; " + std::string(kMayDiffer));
    return;
  }
  const Box vp = graphics_.viewport();
  graphics_.put_image(*image, Point{vp.left + place[0], vp.top + place[1]}, place[2]);
  if (to_clipboard[0] == 1) graphics_.set_clipboard(*image);
}

void Terminal::draw_text(std::string_view text) {
  if (!graphics_.viewport_defined()) return;
  const int font = graphics_.font();
  if (font == 0) {
    graphics_.text(text);
    return;
  }
  std::string why;
  if (const StrokeFont* stroked = stroke_font(font, why)) {
    graphics_.stroked_text(*stroked, text);
    return;
  }
  mark_not_drawn("text in stroked font " + std::to_string(font) + " (" + why + "; " +
                 std::string(kMayDiffer) + ")");
}

void Terminal::mark_not_drawn(std::string description) {
  if (std::find(not_drawn_.begin(), not_drawn_.end(), description) == not_drawn_.end()) {
    not_drawn_.push_back(std::move(description));
  }
}

void Terminal::reset_windows() {
  text_.reset();
  graphics_.set_viewport(Box{0, 0, Screen::kWidth - 1, Screen::kHeight - 1});
  screen_.clear(0);
  screen_.reset_palette();
  graphics_.clear_clipboard();
}

void Terminal::receive(std::string_view data) {
  if (ended_) return;
  if (const std::size_t end = data.find(kCtrlZ); end != std::string_view::npos) {
    data = data.substr(0, end);
    ended_ = true;
  }
  while (!data.empty()) {
    const std::size_t feed = data.find('\n');
    const std::string_view line = feed == std::string_view::npos ? data : data.substr(0, feed + 1);
    data.remove_prefix(line.size());
    std::string_view content = line;
    if (!content.empty() && content.back() == '\n') content.remove_suffix(1);
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    const bool is_command =
        !joined_.empty() || (content.size() >= 2 && content.substr(0, 2) == "!|");
    if (!is_command) {
      text_line(line);
      continue;
    }
    // An odd number of backslashes at the end continues the line on the next one.
    const std::size_t last = content.find_last_not_of('\\');
    const std::size_t backslashes =
        content.size() - (last == std::string_view::npos ? 0 : last + 1);
    if (backslashes % 2 == 1 && feed != std::string_view::npos) {
      joined_.append(content.substr(0, content.size() - 1));
      continue;
    }
    joined_.append(content);
    command_line(joined_);
    joined_.clear();
  }
}

void Terminal::text_line(std::string_view line) {
  // Every @NOPAUSE@ is taken out, as a BBS takes out the macros it acts on: the text window gets
  // the pieces between them, which it takes as it would take them joined.
  std::size_t start = 0;
  for (std::size_t macro = find_macro(line, 0); macro != std::string_view::npos;
       macro = find_macro(line, start)) {
    text_.write(line.substr(start, macro - start));
    start = macro + kNoPauseMacro.size();
  }
  text_.write(line.substr(start));
}

void Terminal::command_line(std::string_view line) {
  // The commands draw on the screen and look at it, the text window's rows in their places.
  text_.settle();
  // The commands follow the "!", each behind a "|" that no backslash escapes.
  line.remove_prefix(1);
  while (!line.empty() && line.front() == '|') {
    line.remove_prefix(1);
    std::size_t end = 0;
    while (end < line.size() && line[end] != '|') {
      end += line[end] == '\\' ? 2 : 1;
    }
    end = std::min(end, line.size());
    const std::string_view text = line.substr(0, end);
    line.remove_prefix(end);
    // Level digits 1-9 first, then the command letter.
    std::size_t letter = 0;
    if (!text.empty() && text[0] >= '1' && text[0] <= '9') {
      letter = 1;
      while (letter < text.size() && text[letter] >= '0' && text[letter] <= '9') ++letter;
    }
    if (letter >= text.size()) continue;
    command(text.substr(0, letter + 1), text.substr(letter + 1));
  }
}

void Terminal::command(std::string_view name, std::string_view arguments) {
  if (name.size() == 1) {
    level0(name[0], arguments);
  } else if (name.size() == 2 && name[0] == '1') {
    level1(name[1], arguments);
  } else {
    mark_not_drawn(std::string(name));
  }
}

void Terminal::level0(char name, std::string_view arguments) {
  Parameters p(arguments);
  Graphics& g = graphics_;
  switch (name) {
    case '*':
      reset_windows();
      return;
    case 'w': {
      std::array<int, 4> box{};
      std::array<int, 2> options{};
      if (p.read(box, 2) && p.read(options, 1)) {
        text_.define(box[0], box[1], box[2], box[3], options[0] == 1, options[1]);
      }
      return;
    }
    case 'v': {
      std::array<int, 4> box{};
      if (p.read(box, 2)) g.set_viewport(Box{box[0], box[1], box[2], box[3]});
      return;
    }
    case 'e':
      text_.erase_window(0);
      return;
    case 'E':
      g.erase_viewport();
      return;
    case 'g': {
      std::array<int, 2> at{};
      if (p.read(at, 2)) text_.go_to(at[0], at[1]);
      return;
    }
    case 'H':
      text_.go_to(0, 0);
      return;
    case '>':
      text_.erase_to_line_end(0);
      return;
    case 'c': {
      std::array<int, 1> colour{};
      if (p.read(colour, 2)) g.set_colour(colour[0]);
      return;
    }
    case 'Q': {
      std::array<int, 16> entries{};
      if (p.read(entries, 2)) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
          screen_.set_palette_entry(static_cast<int>(i),
                                    static_cast<std::uint8_t>(entries[i] & 63));
        }
      }
      return;
    }
    case 'a': {
      std::array<int, 2> entry{};
      if (p.read(entry, 2) && entry[0] < 16 && entry[1] < 64) {
        screen_.set_palette_entry(entry[0], static_cast<std::uint8_t>(entry[1]));
      }
      return;
    }
    case 'W': {
      std::array<int, 1> mode{};
      if (p.read(mode, 2)) g.set_xor_mode(mode[0] == 1);
      return;
    }
    case 'm': {
      std::array<int, 2> at{};
      if (p.read(at, 2)) g.move_to(Point{at[0], at[1]});
      return;
    }
    case 'T':
      draw_text(unescape(arguments));
      return;
    case '@': {
      std::array<int, 2> at{};
      if (!p.read(at, 2)) return;
      g.move_to(Point{at[0], at[1]});
      draw_text(unescape(p.rest()));
      return;
    }
    case 'Y': {
      std::array<int, 3> style{};
      if (p.read(style, 2)) g.set_font(style[0], style[1], style[2]);
      return;
    }
    case 'X': {
      std::array<int, 2> at{};
      if (p.read(at, 2)) g.pixel(Point{at[0], at[1]});
      return;
    }
    case 'L':
    case 'R':
    case 'B': {
      std::array<int, 4> v{};
      if (!p.read(v, 2)) return;
      const Point a{v[0], v[1]};
      const Point b{v[2], v[3]};
      if (name == 'L') {
        g.line(a, b);
      } else if (name == 'R') {
        g.rectangle(a, b);
      } else {
        g.bar(a, b);
      }
      return;
    }
    case 'C': {
      std::array<int, 3> v{};
      if (p.read(v, 2)) {
        g.ellipse_arc(Point{v[0], v[1]}, 0, 360, v[2], Graphics::circle_y_radius(v[2]));
      }
      return;
    }
    case 'A':
    case 'I': {
      std::array<int, 5> v{};
      if (!p.read(v, 2)) return;
      const int y_radius = Graphics::circle_y_radius(v[4]);
      if (name == 'A') {
        g.ellipse_arc(Point{v[0], v[1]}, v[2], v[3], v[4], y_radius);
      } else {
        g.pie_slice(Point{v[0], v[1]}, v[2], v[3], v[4], y_radius);
      }
      return;
    }
    case 'O':
    case 'V':
    case 'i': {
      std::array<int, 6> v{};
      if (!p.read(v, 2)) return;
      if (name == 'i') {
        g.pie_slice(Point{v[0], v[1]}, v[2], v[3], v[4], v[5]);
      } else {
        g.ellipse_arc(Point{v[0], v[1]}, v[2], v[3], v[4], v[5]);
      }
      return;
    }
    case 'o': {
      std::array<int, 4> v{};
      if (p.read(v, 2)) g.filled_ellipse(Point{v[0], v[1]}, v[2], v[3]);
      return;
    }
    case 'Z': {
      std::array<int, 9> v{};
      if (!p.read(v, 2)) return;
      g.bezier({Point{v[0], v[1]}, Point{v[2], v[3]}, Point{v[4], v[5]}, Point{v[6], v[7]}}, v[8]);
      return;
    }
    case 'P':
    case 'p':
    case 'l': {
      const std::optional<int> count = p.next(2);
      if (count && *count > kMaxPolygonPoints) {
        mark_not_drawn(std::string(1, name) + " with more than 512 points");
        return;
      }
      if (!count || *count < 2) return;
      std::vector<Point> points;
      for (int i = 0; i < *count; ++i) {
        const std::optional<int> x = p.next(2);
        const std::optional<int> y = p.next(2);
        if (!x || !y) return;
        points.push_back(Point{*x, *y});
      }
      if (name == 'p') {
        g.fill_polygon(points);
      } else {
        g.polygon(points, name == 'P');
      }
      return;
    }
    case 'F': {
      std::array<int, 3> v{};
      if (p.read(v, 2)) g.flood_fill(Point{v[0], v[1]}, v[2]);
      return;
    }
    case '=': {
      const std::optional<int> style = p.next(2);
      const std::optional<int> pattern = p.next(4);
      const std::optional<int> thickness = p.next(2);
      if (style && pattern && thickness) {
        g.set_line_style(*style, static_cast<unsigned>(*pattern), *thickness);
      }
      return;
    }
    case 'S': {
      std::array<int, 2> v{};
      if (p.read(v, 2)) g.set_fill_style(v[0], v[1]);
      return;
    }
    case 's': {
      std::array<int, 9> v{};
      if (!p.read(v, 2)) return;
      FillPattern rows{};
      for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = static_cast<std::uint8_t>(v[i] & 0xFF);
      }
      g.set_fill_pattern(rows, v[8]);
      return;
    }
    case '#':
      return;
    default:
      mark_not_drawn(std::string(1, name));
      return;
  }
}

void Terminal::level1(char name, std::string_view arguments) {
  Parameters p(arguments);
  switch (name) {
    case 'K':  // mouse fields: nothing to see
    case 'M':
      return;
    case 'C': {
      std::array<int, 4> v{};
      if (!p.read(v, 2) || !graphics_.viewport_defined()) return;
      const Box vp = graphics_.viewport();
      graphics_.copy_to_clipboard(
          Box{vp.left + v[0], vp.top + v[1], vp.left + v[2], vp.top + v[3]});
      return;
    }
    case 'P': {
      std::array<int, 3> v{};
      if (!p.read(v, 2) || !graphics_.viewport_defined()) return;
      const Box vp = graphics_.viewport();
      graphics_.paste_clipboard(Point{vp.left + v[0], vp.top + v[1]}, v[2]);
      return;
    }
    case 'B': {
      std::array<int, 3> size{};
      std::optional<int> flags;
      std::array<int, 10> rest{};
      if (!p.read(size, 2) || !(flags = p.next(4)) || !p.read(rest, 2)) return;
      button_style_ = ButtonStyle{size[0], size[1], size[2], *flags,  rest[0], rest[1], rest[2],
                                  rest[3], rest[4], rest[5], rest[6], rest[7], rest[8], rest[9]};
      return;
    }
    case 'U': {
      std::array<int, 5> v{};
      std::array<int, 2> flags{};
      if (!p.read(v, 2) || !p.read(flags, 1)) return;
      if (!graphics_.viewport_defined()) return;
      const std::string text = unescape(p.rest());
      const ButtonCommand button{Point{v[0], v[1]}, Point{v[2], v[3]}, v[4], flags[0], text};
      // The label is in the current font at the current size; a stroked font whose file is not
      // there leaves it out.
      LabelFace label_face;
      std::string font_missing;
      if (graphics_.font() != 0) {
        label_face.stroked = stroke_font(graphics_.font(), font_missing);
        label_face.scale = stroke_scale(graphics_.text_size());
      }
      const bool label_drawn = graphics_.font() == 0 || label_face.stroked != nullptr;
      const bool has_label =
          !layout_button(button_style_, button, Point{0, 0}, graphics_.clipboard()).label.empty();
      std::string why;
      const Image* face = (button_style_.flags & button_flag::kIcon) != 0
                              ? icon(icon_of(button.text), why)
                              : nullptr;
      const ButtonDrawn drawn =
          draw_button(graphics_, button_style_, button, label_drawn ? &label_face : nullptr, face);
      if (drawn == ButtonDrawn::kIconNotDrawn) {
        mark_not_drawn("1U icon button " + why + "; " + std::string(kMayDiffer));
      }
      if (drawn == ButtonDrawn::kDrawn && !label_drawn && has_label) {
        mark_not_drawn("button label in stroked font " + std::to_string(graphics_.font()) + " (" +
                       font_missing + "; " + std::string(kMayDiffer) + ")");
      }
      return;
    }
    case 'I':
      load_icon(arguments);
      return;
    default:
      mark_not_drawn(std::string("1") + name);
      return;
  }
}

}  // namespace tessarel::view
