#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "view/screen.h"

namespace tessarel::view {

// The cell size of the text window's font sizes 0-4 (8x8, 7x8, 8x14, 7x14, 16x14).
struct CellSize {
  int width;
  int height;
};
CellSize text_cell_size(int size);

// Told what the text window does to its text besides drawing it, so that the sysop can be warned
// of art that a RIPscrip terminal shows otherwise than the artist meant.
class TextWindowWatcher {
 public:
  virtual ~TextWindowWatcher() = default;
  // A character came at `column` (counted from the window's left cell, as if the window had no
  // right edge) at or past the right edge of a window that does not wrap: it is lost, or drawn
  // over the last column when a cursor move stopped there.
  virtual void cut(int column) = 0;
  // A line feed on the window's last row moved every row up: the top row left the window.
  virtual void scrolled() = 0;
  // A line feed came with the cursor at `column` > 0, no carriage return before it: the next
  // row goes on from that column.
  virtual void line_feed_mid_line(int column) = 0;
};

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
  // Puts the window's rows in their places on the screen. A line feed on the last row turns the
  // rows instead of moving every pixel of the window up a row, so that a window scrolled many
  // times is moved once: call this before anything else draws on the screen or looks at it.
  void settle();

  // The watcher is told of cut text, scrolling and line feeds in mid-line from now on; nullptr
  // for none. It must outlive the window or be taken off first.
  void watch(TextWindowWatcher* watcher) { watcher_ = watcher; }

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

 private:
  void put(unsigned char c);
  void control(unsigned char c);
  void sequence(char final_byte);
  void select_graphic_rendition(int code);
  void line_feed();
  void scroll_up();
  void fill_cells(int first_column, int last_column, int row, std::uint8_t colour);
  void draw_cell(int column, int row, unsigned char c);
  // The pixel row of the screen where the window's row `row` (counted as the text sees it) begins.
  [[nodiscard]] int top_pixel_row(int row) const;
  void start_parameters();
  void take_parameter_byte(unsigned char c);
  // The sequence's parameter `index` (from 0), or `fallback` when it has no value.
  [[nodiscard]] int parameter(std::size_t index, int fallback) const;

  Screen& screen_;
  TextWindowWatcher* watcher_ = nullptr;
  bool visible_ = true;
  int left_ = 0;
  int top_ = 0;
  int right_ = 79;
  int bottom_ = 42;
  bool wrap_ = true;
  int size_ = 0;
  CellSize cell_{8, 8};
  int column_ = 0;
  // The column the cursor would be at if the window had no right edge: past column_ once text or
  // a cursor move went beyond the edge, column_ itself after any other move.
  int reach_ = 0;
  int row_ = 0;
  // The window's rows as they are on the screen are its rows turned up by this many: row r of the
  // text is on the window's row (r + turned_) % rows() until settle() puts it in its place.
  int turned_ = 0;
  int saved_column_ = 0;
  int saved_row_ = 0;
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  bool bold_ = false;
  bool reverse_ = false;

  enum class State { kText, kEscape, kSequence };
  State state_ = State::kText;
  // The parameters of the sequence being read, split at each ';' and read as numbers as their
  // digits come. Only the first kMaxParameterBytes bytes of them count. A parameter that is
  // empty, starts with a byte that is no digit ('?', '=') or is too large for an int has no value
  // (kNoValue); one whose digits are followed by other bytes is the number of its digits.
  static constexpr std::size_t kMaxParameterBytes = 64;
  static constexpr int kNoValue = -1;
  std::array<int, kMaxParameterBytes + 1> parameters_{};
  std::size_t parameter_count_ = 1;
  std::size_t parameter_bytes_ = 0;
  bool reading_digits_ = true;  // the digits so far began the last parameter and may go on
};

}  // namespace tessarel::view
