#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/colour_attribute.h"
#include "console/cp437.h"
#include "console/screen.h"

namespace tessarel::testing {

// The console's screen told the plain way, for the screen fuzzer to compare with the real one:
// rows in a deque that a scroll pops at the top, and the plain lines a terminal-less run writes
// (each row that got characters, once the cursor leaves it).
//
// The rules: text goes in at the cursor, which moves right and on to column 1 of the next row at
// the edge; on the bottom row the edge scrolls, at once when more of the text follows and
// otherwise at the next output (the pending wrap, during which the cursor stays in the corner).
// print first ends the line when the text does not fit in the rest of the row but fits in a row
// (a pending wrap counting as a fresh row). Bytes 10 and 13 end the line, 11 homes, 12 clears,
// 28-31 move right, left, up and down without scrolling (right and left go on to the next or the
// previous row at the edges), 7 rings, 9 writes blanks up to the next tab stop of 2, 10, 18, ...
// or, when that lies past the edge, to the edge and then ends the line.
class ReferenceScreen {
 public:
  using Cell = console::Cell;

  ReferenceScreen(int rows, int columns, bool utf8)
      : rows_(rows),
        columns_(columns),
        utf8_(utf8),
        grid_(static_cast<std::size_t>(rows), Row(static_cast<std::size_t>(columns))) {}

  [[nodiscard]] const Cell& cell(int row, int column) const {
    return grid_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }
  [[nodiscard]] int row() const { return row_; }
  [[nodiscard]] int column() const { return column_; }
  [[nodiscard]] bool pending() const { return pending_; }
  [[nodiscard]] bool row_written() const { return written_; }
  [[nodiscard]] int bells() const { return bells_; }
  [[nodiscard]] const std::string& plain_lines() const { return plain_; }

  console::Attribute attribute = console::kDefaultAttribute;
  int border = 0;

  // Takes foreground 0-31 (16-31 blinking), background 0-15 (shown as 0-7) and border 0-15 in
  // turn; false at the first value out of range, the values before it having taken effect.
  bool set_colour(std::optional<int> foreground, std::optional<int> background,
                  std::optional<int> border_colour) {
    if (foreground) {
      if (*foreground < 0 || *foreground > 31) return false;
      attribute = static_cast<console::Attribute>(
          (attribute & 0x70) | (*foreground >= 16 ? 0x80 : 0) | (*foreground & 0x0f));
    }
    if (background) {
      if (*background < 0 || *background > 15) return false;
      attribute = static_cast<console::Attribute>((attribute & 0x8f) | ((*background & 7) << 4));
    }
    if (border_colour) {
      if (*border_colour < 0 || *border_colour > 15) return false;
      border = *border_colour;
    }
    return true;
  }

  void clear() {
    leave_row();
    for (Row& row : grid_) row.assign(static_cast<std::size_t>(columns_), blank());
    row_ = 1;
    column_ = 1;
    pending_ = false;
  }

  void print(std::string_view text) {
    const auto length = static_cast<int>(text.size());
    const int from = pending_ ? 1 : column_;
    if (length <= columns_ && from + length - 1 > columns_) end_line();
    write(text);
  }

  void write(std::string_view text) {
    if (text.empty()) return;
    if (pending_) scroll();
    for (std::size_t i = 0; i < text.size(); ++i) {
      const bool last = i + 1 == text.size();
      switch (static_cast<std::uint8_t>(text[i])) {
        case 7:
          ++bells_;
          break;
        case 9:
          tab();
          break;
        case 10:
        case 13:
          end_line();
          break;
        case 11:
          go(1, 1);
          break;
        case 12:
          clear();
          break;
        case 28:
          if (column_ < columns_) {
            go(row_, column_ + 1);
          } else if (row_ < rows_) {
            go(row_ + 1, 1);
          }
          break;
        case 29:
          if (column_ > 1) {
            go(row_, column_ - 1);
          } else if (row_ > 1) {
            go(row_ - 1, columns_);
          }
          break;
        case 30:
          if (row_ > 1) go(row_ - 1, column_);
          break;
        case 31:
          if (row_ < rows_) go(row_ + 1, column_);
          break;
        default:
          put(static_cast<std::uint8_t>(text[i]));
          if (column_ < columns_) {
            ++column_;
          } else if (row_ < rows_) {
            go(row_ + 1, 1);
          } else if (last) {
            pending_ = true;
          } else {
            scroll();
          }
      }
    }
  }

  void end_line() {
    if (pending_) scroll();
    if (row_ < rows_) {
      go(row_ + 1, 1);
    } else {
      scroll();
    }
  }

  // What a terminal-less run writes at its end: the cursor's row when it got characters.
  void finish() {
    if (written_) plain_ += line(row_);
  }

 private:
  using Row = std::vector<Cell>;

  [[nodiscard]] Cell blank() const { return Cell{' ', attribute}; }

  void put(std::uint8_t character) {
    grid_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] =
        Cell{character, attribute};
    written_ = true;
  }

  void tab() {
    int stop = 2;
    while (stop <= column_) stop += 8;
    if (stop <= columns_) {
      for (; column_ < stop; ++column_) put(' ');
      return;
    }
    for (; column_ < columns_; ++column_) put(' ');
    put(' ');
    end_line();
  }

  void scroll() {
    leave_row();
    grid_.pop_front();
    grid_.emplace_back(static_cast<std::size_t>(columns_), blank());
    row_ = rows_;
    column_ = 1;
    pending_ = false;
  }

  void go(int row, int column) {
    if (row != row_) leave_row();
    row_ = row;
    column_ = column;
  }

  void leave_row() {
    if (written_) plain_ += line(row_);
    written_ = false;
  }

  // The row as a plain line: its characters up to the last that is neither blank nor byte 0.
  [[nodiscard]] std::string line(int row) const {
    int end = columns_;
    while (end > 0 && (cell(row, end).character == ' ' || cell(row, end).character == 0)) --end;
    std::string text;
    for (int column = 1; column <= end; ++column) text += glyph(cell(row, column).character);
    return text + '\n';
  }

  // What the terminal gets for a character: UTF-8, or the byte itself with '?' for the bytes a
  // terminal would act on.
  [[nodiscard]] std::string glyph(std::uint8_t character) const {
    std::string text;
    if (utf8_) {
      console::append_utf8(text, console::cp437_to_unicode(character));
    } else {
      text += character < 0x20 || (character >= 0x7f && character < 0xa0)
                  ? '?'
                  : static_cast<char>(character);
    }
    return text;
  }

  int rows_;
  int columns_;
  bool utf8_;
  std::deque<Row> grid_;
  int row_ = 1;
  int column_ = 1;
  bool pending_ = false;
  bool written_ = false;
  int bells_ = 0;
  std::string plain_;
};

}  // namespace tessarel::testing
