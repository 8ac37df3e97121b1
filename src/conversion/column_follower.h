#pragma once

#include <string_view>

namespace tessarel::conversion {

// The widest terminal that lines can be fitted to: the RIP header's text window is 82 columns.
inline constexpr int kMaxFittedColumns = 82;

// Follows the cursor column of an ANSI terminal of a given width through the lines of a display
// file, to cut each line where that terminal would wrap it. A RIP terminal's text window does not
// wrap, so art drawn for an 80-column screen that relies on the wrap is written as one RIP line
// per screen row instead.
//
// A byte drawn moves one column: every byte but BEL, BS, TAB, LF, ESC and the end-of-data byte
// 26, so the control bytes a BBS terminal draws as glyphs count. The terminal wraps when a byte is
// to be drawn while the cursor stands past the last column; the line is cut before that byte. A
// line that fills the last column and ends there is not cut: the wrap waits for a byte drawn.
//
// ESC [, its parameter bytes (32 to 63) and its final byte (64 to 126) are one sequence, never cut,
// that moves the column as the terminal does: C forward and D back (by the first parameter, 1 when
// it is missing or 0; C stops at the last column, D at the first), H and f to their second
// parameter, G to its first, s saves the column and u goes back to it. Sequences with private or
// intermediate bytes, and all others (colours, erasing), move nothing. ESC and any other byte after
// it are a sequence too, and so is a sequence that a byte of neither kind (or the line's end) cuts
// short, up to that byte. TAB goes to the next tab stop (columns 9, 17, 25, ...) but not past the
// last column, BS back one, a bare LF and BEL stay.
//
// Columns count from 1. Each piece of a line begins at column 1, as the line end before it leaves
// the terminal; only the saved column is carried from line to line.
class ColumnFollower {
 public:
  // columns 0: lines are not fitted, each is one piece; otherwise 1 to kMaxFittedColumns.
  explicit ColumnFollower(int columns = 0) noexcept : columns_(columns) {}

  // Whether lines are fitted to a width (cut into pieces) at all.
  [[nodiscard]] bool fits() const noexcept { return columns_ != 0; }

  // Takes the next piece of a line off the front of `rest` and returns it: the bytes up to where
  // the terminal would wrap, or all of them. A line yields one piece or more, empty only when the
  // line itself is empty; every later piece begins with a byte drawn.
  [[nodiscard]] std::string_view take_piece(std::string_view& rest) noexcept;

 private:
  // The sequence that begins at rest[start] (an ESC): its length, after moving the column.
  std::size_t follow_sequence(std::string_view rest, std::size_t start) noexcept;

  int columns_;
  int column_ = 1;
  int saved_column_ = 1;
};

}  // namespace tessarel::conversion
