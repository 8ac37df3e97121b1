#include "console/screen.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "errors/run_time_error.h"

namespace tessarel::console {
namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr int kFirstTabStop = 2;
constexpr int kTabWidth = 8;

// Bytes that act on the screen instead of being shown.
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kHome = 11;
constexpr std::uint8_t kFormFeed = 12;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kCursorRight = 28;
constexpr std::uint8_t kCursorLeft = 29;
constexpr std::uint8_t kCursorUp = 30;
constexpr std::uint8_t kCursorDown = 31;

bool in_range(int value, int lowest, int highest) { return value >= lowest && value <= highest; }

}  // namespace

Screen::Screen(int rows, int columns)
    : rows_(rows),
      columns_(columns),
      cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)),
      dirty_(cells_.size(), false) {
  assert(rows >= 1 && columns >= 1);
}

std::size_t Screen::index(int row, int column) const {
  assert(in_range(row, 1, rows_) && in_range(column, 1, columns_));
  return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) +
         static_cast<std::size_t>(column - 1);
}

const Cell& Screen::cell(int row, int column) const { return cells_[index(row, column)]; }

void Screen::set_colour(std::optional<int> foreground, std::optional<int> background,
                        std::optional<int> border) {
  // Each value given takes effect before the next is checked: a bad one leaves those before it.
  const auto checked = [](int value, int highest) {
    if (!in_range(value, 0, highest)) throw RunTimeError(errors::kIllegalFunctionCall);
    return value;
  };
  if (foreground) attribute_ = with_foreground(attribute_, checked(*foreground, 31));
  if (background) attribute_ = with_background(attribute_, checked(*background, 15));
  if (border) border_ = checked(*border, 15);
}

void Screen::clear() {
  leave_row();
  std::fill(cells_.begin(), cells_.end(), Cell{kBlank, attribute_});
  std::fill(dirty_.begin(), dirty_.end(), true);
  changes_.cleared = true;
  cursor_row_ = 1;
  cursor_column_ = 1;
  wrap_pending_ = false;
}

void Screen::print(std::string_view bytes) {
  const auto length = static_cast<long>(bytes.size());
  // A pending wrap means the next character goes to column 1 of a fresh bottom row, exactly as a
  // filled row on any other line leaves the cursor at column 1 of the row below.
  const long column = wrap_pending_ ? 1 : cursor_column_;
  if (column + length - 1 > columns_ && length <= columns_) {
    end_print_line();
  }
  write(bytes);
}

void Screen::write(std::string_view bytes) {
  if (bytes.empty()) {
    return;  // a pending wrap stays pending
  }
  if (wrap_pending_) {
    scroll();
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    const bool last = i + 1 == bytes.size();
    switch (byte) {
      case kBell:
        if (listener_ != nullptr) {
          listener_->bell();
        }
        break;
      case kTab:
        tab(last);
        break;
      case kLineFeed:
      case kCarriageReturn:
        end_print_line();
        break;
      case kHome:
        move_to(1, 1);
        break;
      case kFormFeed:
        clear();
        break;
      case kCursorRight:
        if (cursor_column_ < columns_) {
          move_to(cursor_row_, cursor_column_ + 1);
        } else if (cursor_row_ < rows_) {
          move_to(cursor_row_ + 1, 1);
        }
        break;
      case kCursorLeft:
        if (cursor_column_ > 1) {
          move_to(cursor_row_, cursor_column_ - 1);
        } else if (cursor_row_ > 1) {
          move_to(cursor_row_ - 1, columns_);
        }
        break;
      case kCursorUp:
        if (cursor_row_ > 1) {
          move_to(cursor_row_ - 1, cursor_column_);
        }
        break;
      case kCursorDown:
        if (cursor_row_ < rows_) {
          move_to(cursor_row_ + 1, cursor_column_);
        }
        break;
      default:
        put_character(byte, last);
        break;
    }
  }
}

void Screen::end_print_line() {
  if (wrap_pending_) {
    scroll();
  }
  next_row();
}

void Screen::store(std::uint8_t character) {
  const std::size_t at = index(cursor_row_, cursor_column_);
  cells_[at] = Cell{character, attribute_};
  dirty_[at] = true;
  cursor_row_written_ = true;
}

void Screen::put_character(std::uint8_t character, bool last_of_text) {
  store(character);
  if (cursor_column_ < columns_) {
    ++cursor_column_;
  } else if (cursor_row_ < rows_) {
    move_to(cursor_row_ + 1, 1);
  } else if (last_of_text) {
    wrap_pending_ = true;  // the scroll waits for the next output
  } else {
    scroll();
  }
}

void Screen::tab(bool last_of_text) {
  // Stops at columns 2, 10, 18, ...: a tab in column 1 writes one blank, in column 2 eight.
  const int blanks =
      kTabWidth - (((cursor_column_ - kFirstTabStop) % kTabWidth + kTabWidth) % kTabWidth);
  const int stop = cursor_column_ + blanks;
  if (stop <= columns_) {
    for (int i = 0; i < blanks; ++i) {
      put_character(kBlank, last_of_text);
    }
    return;
  }
  // The stop lies past the edge: blank to the edge, then the next row.
  while (cursor_column_ < columns_) {
    put_character(kBlank, last_of_text);
  }
  store(kBlank);
  next_row();
}

void Screen::next_row() {
  if (cursor_row_ < rows_) {
    move_to(cursor_row_ + 1, 1);
  } else {
    scroll();
  }
}

void Screen::scroll() {
  leave_row();
  const auto width = static_cast<std::ptrdiff_t>(columns_);
  std::move(cells_.begin() + width, cells_.end(), cells_.begin());
  std::fill(cells_.end() - width, cells_.end(), Cell{kBlank, attribute_});
  std::move(dirty_.begin() + width, dirty_.end(), dirty_.begin());
  std::fill(dirty_.end() - width, dirty_.end(), true);
  ++changes_.scrolls;
  cursor_row_ = rows_;
  cursor_column_ = 1;
  wrap_pending_ = false;
}

void Screen::move_to(int row, int column) {
  if (row != cursor_row_) {
    leave_row();
  }
  cursor_row_ = row;
  cursor_column_ = column;
}

void Screen::leave_row() {
  if (!cursor_row_written_) {
    return;
  }
  cursor_row_written_ = false;
  if (listener_ != nullptr) {
    listener_->leaving_written_row(cursor_row_);
  }
}

Screen::Changes Screen::take_changes() noexcept { return std::exchange(changes_, Changes{}); }

bool Screen::dirty(int row, int column) const { return dirty_[index(row, column)]; }

bool Screen::row_dirty(int row) const {
  const auto begin = dirty_.begin() + static_cast<std::ptrdiff_t>(index(row, 1));
  return std::find(begin, begin + columns_, true) != begin + columns_;
}

void Screen::mark_clean() noexcept { std::fill(dirty_.begin(), dirty_.end(), false); }

}  // namespace tessarel::console
