#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/colour_attribute.h"

namespace tessarel::console {

struct Cell {
  std::uint8_t character = ' ';
  Attribute attribute = kDefaultAttribute;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// What the screen tells its owner while it works. Both calls come in the middle of an operation,
// in byte order.
class ScreenListener {
 public:
  virtual ~ScreenListener() = default;
  // A printed byte 7 asks for one tone. May throw; the bytes after it are then not written.
  virtual void bell() = 0;
  // The cursor is about to leave `row`, which received characters since the cursor came to it
  // (a move to another row, a scroll or a clear follows). The row still holds its text.
  virtual void leaving_written_row(int row) = 0;
};

// The text screen: rows x columns cells of a character byte and a colour attribute, the cursor,
// the current attribute and the border colour. Rows and columns count from 1 at the top left.
// The screen only models; renderers show it, using the change record kept here.
class Screen {
 public:
  Screen(int rows, int columns);

  [[nodiscard]] int rows() const noexcept { return rows_; }
  [[nodiscard]] int columns() const noexcept { return columns_; }
  [[nodiscard]] const Cell& cell(int row, int column) const;

  // Where the next character goes. In the pending-wrap state the cursor stays in the last column
  // of the bottom row, where the last character went, until the next output scrolls.
  [[nodiscard]] int cursor_row() const noexcept { return cursor_row_; }
  [[nodiscard]] int cursor_column() const noexcept { return cursor_column_; }
  [[nodiscard]] bool wrap_pending() const noexcept { return wrap_pending_; }
  // Whether the cursor's row received characters since the cursor came to it.
  [[nodiscard]] bool cursor_row_written() const noexcept { return cursor_row_written_; }

  [[nodiscard]] Attribute attribute() const noexcept { return attribute_; }
  [[nodiscard]] int border() const noexcept { return border_; }

  void set_listener(ScreenListener* listener) noexcept { listener_ = listener; }

  // Each given value is checked and applied in turn: foreground 0-31, background 0-15, border
  // 0-15. A value out of range raises error 5; the values before it keep their effect.
  void set_colour(std::optional<int> foreground, std::optional<int> background,
                  std::optional<int> border);
  // Sets the whole attribute at once (the error report goes back to light grey on black).
  void set_attribute(Attribute attribute) noexcept { attribute_ = attribute; }

  // Blanks every cell in the current attribute and homes the cursor.
  void clear();
  // Writes text at the cursor; a text that does not fit in the rest of the row but would fit in a
  // whole row starts on a new row.
  void print(std::string_view bytes);
  // Writes text at the cursor, wherever it ends up.
  void write(std::string_view bytes);
  // Cursor to column 1 of the next row, scrolling at the bottom (twice when a wrap is pending).
  void end_print_line();

  // Change record for renderers: what happened since the last take_changes().
  struct Changes {
    bool cleared = false;  // every cell was blanked
    int scrolls = 0;       // times the screen moved up one row
  };
  [[nodiscard]] Changes take_changes() noexcept;
  // Cells written, blanked or moved by a scroll since mark_clean().
  [[nodiscard]] bool dirty(int row, int column) const;
  [[nodiscard]] bool row_dirty(int row) const;
  void mark_clean() noexcept;

 private:
  [[nodiscard]] std::size_t index(int row, int column) const;
  void store(std::uint8_t character);
  void put_character(std::uint8_t character, bool last_of_text);
  void tab(bool last_of_text);
  void next_row();
  void scroll();
  void move_to(int row, int column);
  void leave_row();

  int rows_;
  int columns_;
  std::vector<Cell> cells_;
  std::vector<bool> dirty_;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool wrap_pending_ = false;
  bool cursor_row_written_ = false;
  Attribute attribute_ = kDefaultAttribute;
  int border_ = 0;
  Changes changes_;
  ScreenListener* listener_ = nullptr;
};

}  // namespace tessarel::console
