#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "view/screen.h"

namespace tessarel::view {

// The cell size of the text window's font sizes 0-4 (8x8, 7x8, 8x14, 7x14, 16x14).
struct CellSize {
  int width;
  int height;
};
CellSize text_cell_size(int size);

// The terminal's text window: the lines that are not RIPscrip commands, with their ANSI
// sequences, drawn cell by cell into the screen. Columns and rows count from the window's upper
// left cell; the window itself is given in cells of its font size.
class TextWindow {
 public:
  explicit TextWindow(Screen& screen);

  // The full-screen window of a reset: 80x43 cells of 8x8, wrapping.
  void reset();
  // Sets the window; the cursor goes to its upper left cell unless only `wrap` changed. All
  // zeros hide the window: text is then dropped.
  void define(int left, int top, int right, int bottom, bool wrap, int size);
  // Writes bytes as a terminal receives them.
  void write(std::string_view bytes);

  void erase_window(std::uint8_t colour);
  void go_to(int column, int row);
  void erase_to_line_end(std::uint8_t colour);

  [[nodiscard]] int column() const { return column_; }
  [[nodiscard]] int row() const { return row_; }
  [[nodiscard]] int columns() const { return right_ - left_ + 1; }
  [[nodiscard]] int rows() const { return bottom_ - top_ + 1; }
  [[nodiscard]] bool visible() const { return visible_; }
  [[nodiscard]] std::uint8_t foreground() const;
  [[nodiscard]] std::uint8_t background() const { return background_; }
  // The characters that went past the right edge of a window that does not wrap, and so were not
  // drawn, since the terminal started.
  [[nodiscard]] std::size_t cut_characters() const { return cut_characters_; }

 private:
  void put(unsigned char c);
  void control(unsigned char c);
  void sequence(char final_byte);
  void select_graphic_rendition(int code);
  void line_feed();
  void scroll_up();
  void fill_cells(int first_column, int last_column, int row, std::uint8_t colour);
  void draw_cell(int column, int row, unsigned char c);
  [[nodiscard]] int parameter(std::size_t index, int fallback) const;

  Screen& screen_;
  bool visible_ = true;
  int left_ = 0;
  int top_ = 0;
  int right_ = 79;
  int bottom_ = 42;
  bool wrap_ = true;
  int size_ = 0;
  CellSize cell_{8, 8};
  int column_ = 0;
  int row_ = 0;
  int saved_column_ = 0;
  int saved_row_ = 0;
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  bool bold_ = false;
  bool reverse_ = false;
  std::size_t cut_characters_ = 0;

  enum class State { kText, kEscape, kSequence };
  State state_ = State::kText;
  std::string parameters_;
};

}  // namespace tessarel::view
