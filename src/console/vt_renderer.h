#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/colour_attribute.h"
#include "console/screen.h"

namespace tessarel::console {

// The ANSI SGR sequence that draws in a colour attribute. PC colour order differs from ANSI's
// (PC 1 is blue, ANSI 1 red), so colours are mapped: foreground 0-7 as SGR 30-37, 8-15 as the
// bright 90-97, background as 40-47, blink as SGR 5.
[[nodiscard]] std::string select_graphic_rendition(Attribute attribute);

// Turns the screen into VT/ANSI output for the terminal: it remembers what the terminal shows and
// sends only cells that changed, after a clear or a scroll of the terminal where the screen
// cleared or scrolled. Cells never drawn are left as the terminal had them.
class VtRenderer {
 public:
  VtRenderer(int rows, int columns, bool utf8);

  // Hides the terminal's cursor for the run.
  [[nodiscard]] static std::string start();
  // The bytes that make the terminal show the screen; takes the screen's change record.
  [[nodiscard]] std::string render(Screen& screen);
  // Puts the terminal's cursor where the screen's cursor is, gives the terminal back its default
  // colours for what is written after us and shows the cursor again.
  [[nodiscard]] static std::string finish(const Screen& screen);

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
