#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/colour_attribute.h"
#include "console/screen.h"

namespace tessarel::console {

// The ANSI SGR sequence that draws in a colour attribute. PC colour order differs from ANSI's
// (PC 1 is blue, ANSI 1 red), so colours are mapped: foreground 0-7 as SGR 30-37, 8-15 as the
// bright 90-97, background as 40-47, blink as SGR 5. Light grey on black, the attribute a run
// starts with and reports in, is the terminal's default colours (SGR 0).
[[nodiscard]] std::string select_graphic_rendition(Attribute attribute);

// Turns the screen into VT/ANSI output for the terminal: it remembers what the terminal shows and
// sends only cells that changed, after a clear or a scroll of the terminal where the screen
// cleared or scrolled. Cells never drawn are left as the terminal had them.
class VtRenderer {
 public:
  VtRenderer(int rows, int columns, bool utf8);

  // Hides the terminal's cursor for the run.
  [[nodiscard]] static std::string start();
  // Shows it again, and nothing else: the ending before anything was drawn.
  [[nodiscard]] static std::string show_cursor();
  // The bytes that make the terminal show the screen; takes the screen's change record.
  [[nodiscard]] std::string render(Screen& screen);
  // Puts the terminal's cursor where the screen's cursor is, gives the terminal back its default
  // colours for what is written after us, moves the cursor to column 1 of the next row when it
  // is not in column 1 (scrolling on the bottom row), writes the note there, when there is one,
  // and goes on to the next row after it, and shows the cursor again.
  [[nodiscard]] static std::string finish(const Screen& screen, std::string_view note = {});

 private:
  struct Shown {
    Cell cell;
    bool known = false;
  };
  struct Position {
    int row;
    int column;
    friend bool operator==(const Position&, const Position&) = default;
  };

  void erase_all(const Screen& screen, std::string& out);
  void scroll(int times, Attribute blank, std::string& out);
  void select(Attribute attribute, std::string& out);
  void move(Position position, std::string& out);
  Shown& shown(int row, int column);

  int rows_;
  int columns_;
  bool utf8_;
  std::vector<Shown> shown_;
  std::optional<Attribute> rendition_;  // what the terminal draws with, once we set it
  std::optional<Position> cursor_;      // where the terminal's cursor is, when known
};

}  // namespace tessarel::console
