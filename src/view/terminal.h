#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/button.h"
#include "view/graphics.h"
#include "view/resources.h"
#include "view/screen.h"
#include "view/text_window.h"

namespace tessarel::view {

// A RIPscrip 1.54 terminal without a caller: it takes the bytes a BBS sends (a RIP file) and
// draws them into its screen. A line that begins with "!|" holds RIPscrip commands; every other
// line goes to the text window, after the BBS's @NOPAUSE@ macro is taken out of it. Byte 26
// (Ctrl-Z) ends the data, as it ends a file for DOS.
class Terminal {
 public:
  // A terminal that finds the stroked fonts and icons a scene names in `resources`, which must
  // outlive it; without, it has none and lists what needs them as not drawn.
  Terminal();
  explicit Terminal(Resources& resources);

  // Takes the next bytes. Data may come in several parts, each ending at the end of a line (or
  // the last): a command line continued with a backslash goes on in the next part. Nothing after
  // a byte 26 is taken.
  void receive(std::string_view data);
  // Has the text window tell `watcher` what it does to the text (TextWindowWatcher); nullptr for
  // none.
  void watch_text(TextWindowWatcher* watcher) { text_.watch(watcher); }

  // The screen as drawn so far, the text window's rows in their places.
  [[nodiscard]] const Screen& screen() const {
    text_.settle();
    return screen_;
  }
  [[nodiscard]] const TextWindow& text_window() const { return text_; }
  // The commands met that draw nothing here, each once, in the order they came.
  [[nodiscard]] const std::vector<std::string>& not_drawn() const { return not_drawn_; }

 private:
  void text_line(std::string_view line);
  void command_line(std::string_view line);
  void command(std::string_view name, std::string_view arguments);
  void level0(char name, std::string_view arguments);
  void level1(char name, std::string_view arguments);
  void mark_not_drawn(std::string description);
  void draw_text(std::string_view text);
  // The stroked font of a font number 1-10, read on first use; null (and why) when there is none.
  const StrokeFont* stroke_font(int font, std::string& why);
  // The picture of an icon by the name a scene gives it, read on first use; null (and why) when
  // there is none.
  const Image* icon(std::string_view name, std::string& why);
  void load_icon(std::string_view arguments);
  void reset_windows();

  Screen screen_;
  Graphics graphics_;
  // Settled by screen(), which changes no pixel of the picture, only puts the rows a scroll
  // turned in their places.
  mutable TextWindow text_;
  ButtonStyle button_style_;
  std::vector<std::string> not_drawn_;
  Resources* resources_;
  // By font number 1-10: looked up yet, the font, and why it is missing.
  std::array<bool, 11> font_looked_up_{};
  std::array<std::optional<StrokeFont>, 11> fonts_;
  std::array<std::string, 11> font_missing_;
  // By file name in capitals: the picture, or why there is none.
  std::map<std::string, std::optional<Image>> icons_;
  std::map<std::string, std::string> icon_missing_;
  std::size_t kept_icon_pixels_ = 0;
  std::optional<Image> scratch_icon_;  // the last icon read and not kept
  std::string joined_;                 // a command line continued over several lines
  bool ended_ = false;                 // a byte 26 came
};

// Reads a MegaNum (base 36, digits 0-9 and A-Z, lower case taken as upper): the value, or -1
// when a character is no digit.
int meganum(std::string_view digits);

}  // namespace tessarel::view
