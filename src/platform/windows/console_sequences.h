#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessarel::platform {

// What a console window can do, in the terms of the classic console API: rows and columns count
// from 1 at the top left of the window, an attribute is the PC's colour byte.
class ConsoleWindow {
 public:
  virtual ~ConsoleWindow() = default;
  // Writes characters into consecutive cells of one row; they all fit in it.
  virtual void write_cells(int row, int column, std::wstring_view characters,
                           std::uint16_t attribute) = 0;
  // Blanks every cell in the attribute.
  virtual void erase(std::uint16_t attribute) = 0;
  // Moves every row up one; the bottom row becomes blank in the attribute.
  virtual void scroll_up(std::uint16_t attribute) = 0;
  virtual void place_cursor(int row, int column) = 0;
  virtual void show_cursor(bool visible) = 0;
};

// Carries out, on a console window, the terminal output the console layer draws with: cursor
// position (CSI row;column H), erase screen (CSI 2 J), colours (CSI ... m, back to a PC
// attribute: ANSI colour order and the bright 90-97 to the PC's, blink to bit 7, a reset to the
// user's own colours), cursor visibility (CSI ?25 l and h), a carriage return, a line feed (down
// one row; on the bottom row a scroll) and characters in UTF-8. Nothing else reaches it; other
// control bytes are dropped. Characters past the last column are not drawn: the console layer
// places the cursor anew after it.
class ConsoleSequences {
 public:
  // default_attribute: what the reset of the colours (CSI 0 m) draws in, the user's own colours.
  ConsoleSequences(ConsoleWindow& window, int rows, int columns,
                   std::uint16_t default_attribute = 7) noexcept
      : window_(window),
        rows_(rows),
        columns_(columns),
        default_attribute_(default_attribute),
        attribute_(default_attribute) {}

  // Everything in the bytes is carried out; the window's cursor then stands where the output
  // left it.
  void write(std::string_view bytes);

 private:
  void flush_cells();
  void apply(std::string_view parameters, char final);
  void select_graphic_rendition(std::string_view parameters);
  void line_feed();

  ConsoleWindow& window_;
  int rows_;
  int columns_;
  std::uint16_t default_attribute_;
  int row_ = 1;
  int column_ = 1;
  std::uint16_t attribute_;
  std::wstring cells_;  // characters for the cells from the cursor on, not yet written
};

}  // namespace tessarel::platform
