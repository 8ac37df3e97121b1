#include "view/text_window.h"

#include <algorithm>
#include <array>
#include <limits>

#include "view/font_8x8.h"
#include "view/pixel_row.h"

namespace tessarel::view {

namespace {

// ANSI colour numbers (black, red, green, yellow, blue, magenta, cyan, white) as EGA indices.
constexpr std::array<std::uint8_t, 8> kAnsiToEga = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr unsigned char kEscape = 0x1B;

// How far past the right edge the cursor is followed: far beyond any art, and small enough that
// the count can never overflow however long a line is.
constexpr int kMaxReach = 1'000'000;

// The pixel masks of four columns drawn two pixels wide: the high four bits of a row, or the
// low four.
constexpr std::array<PixelRow, 16> kDoubledMasks = [] {
  std::array<PixelRow, 16> masks{};
  for (unsigned bits = 0; bits < 16; ++bits) {
    for (unsigned x = 0; x < 8; ++x) {
      if (((bits >> (x / 2)) & 1U) != 0) masks[bits] |= PixelRow{0xF} << (4 * x);
    }
  }
  return masks;
}();

}  // namespace

CellSize text_cell_size(int size) {
  switch (size) {
    case 1:
      return {7, 8};
    case 2:
      return {8, 14};
    case 3:
      return {7, 14};
    case 4:
      return {16, 14};
    default:
      return {8, 8};
  }
}

TextWindow::TextWindow(Screen& screen) : screen_(screen) { reset(); }

void TextWindow::reset() {
  settle();
  visible_ = true;
  left_ = 0;
  top_ = 0;
  right_ = 79;
  bottom_ = 42;
  wrap_ = true;
  size_ = 0;
  cell_ = text_cell_size(0);
  column_ = 0;
  reach_ = 0;
  row_ = 0;
  saved_column_ = 0;
  saved_row_ = 0;
  foreground_ = 7;
  background_ = 0;
  bold_ = false;
  reverse_ = false;
  state_ = State::kText;
  start_parameters();
}

void TextWindow::define(int left, int top, int right, int bottom, bool wrap, int size) {
  settle();
  if (left == 0 && top == 0 && right == 0 && bottom == 0) {
    visible_ = false;
    return;
  }
  size = std::clamp(size, 0, 4);
  const CellSize cell = text_cell_size(size);
  const int max_column = (Screen::kWidth / cell.width) - 1;
  const int max_row = (Screen::kHeight / cell.height) - 1;
  left = std::clamp(left, 0, max_column);
  right = std::clamp(right, left, max_column);
  top = std::clamp(top, 0, max_row);
  bottom = std::clamp(bottom, top, max_row);
  const bool same = visible_ && left == left_ && top == top_ && right == right_ &&
                    bottom == bottom_ && size == size_;
  visible_ = true;
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  wrap_ = wrap;
  size_ = size;
  cell_ = cell;
  if (!same) {
    column_ = 0;
    row_ = 0;
  }
  reach_ = column_;
}

std::uint8_t TextWindow::foreground() const {
  return static_cast<std::uint8_t>(foreground_ | (bold_ ? 8 : 0));
}

void TextWindow::draw_cell(int column, int row, unsigned char c) {
  std::uint8_t ink = foreground();
  std::uint8_t paper = background_;
  if (reverse_) std::swap(ink, paper);
  const int x0 = (left_ + column) * cell_.width;
  const int y0 = top_pixel_row(row);
  // A window's cells lie on the screen (its size is clamped to the screen's cells); the check
  // only keeps the row writes below inside the pixels whatever the window.
  if (x0 < 0 || y0 < 0 || x0 + cell_.width > Screen::kWidth ||
      y0 + cell_.height > Screen::kHeight) {
    return;
  }
  // Cells 8 rows high take the 8x8 font, 14 rows high the 8x14 one; 7-wide cells the glyph's
  // first seven columns as they are drawn there; the 16-wide cells of size 4 double each column.
  // A glyph row becomes its pixels at once: its on and off pixels as a mask of four bits each.
  // The cell's size is read into locals once: the pixel writes could otherwise change it, as far
  // as the compiler can tell, and it would be read again for every row.
  const CellSize cell = cell_;
  const auto pixels = [&](PixelRow mask) { return pixel_row(mask, ink, paper); };
  const std::uint8_t* const glyph = cell.height == 14 ? kFont8x14[c].data() : kFont8x8[c].data();
  // One loop for each width, so that none tests the width on every row.
  const auto each_row = [&](auto draw) {
    std::uint8_t* out = screen_.row(y0);
    for (int y = 0; y < cell.height; ++y, out += Screen::kRowBytes) draw(out, glyph[y]);
  };
  if (cell.width == 8) {  // cells begin at a multiple of 8: each row is four whole bytes
    each_row([&](std::uint8_t* out, std::uint8_t bits) {
      store_pixels(out + (x0 / 2), pixels(kPixelMasks[bits]));
    });
  } else if (cell.width == 16) {
    each_row([&](std::uint8_t* out, std::uint8_t bits) {
      store_pixels(out + (x0 / 2), pixels(kDoubledMasks[bits >> 4U]));
      store_pixels(out + (x0 / 2) + 4, pixels(kDoubledMasks[bits & 15U]));
    });
  } else if (!changes_in_seven_columns(c)) {  // 7 wide: the eighth column left out
    each_row([&](std::uint8_t* out, std::uint8_t bits) {
      put_pixels(out, x0, pixels(kPixelMasks[bits]), 7);
    });
  } else {
    each_row([&](std::uint8_t* out, std::uint8_t bits) {
      put_pixels(out, x0, pixels(kPixelMasks[seven_column_row(c, bits)]), 7);
    });
  }
}

void TextWindow::fill_cells(int first_column, int last_column, int row, std::uint8_t colour) {
  first_column = std::max(first_column, 0);
  last_column = std::min(last_column, columns() - 1);
  const int from = std::max((left_ + first_column) * cell_.width, 0);
  const int to = std::min((left_ + last_column + 1) * cell_.width, Screen::kWidth);
  if (from >= to) return;
  for (int y = 0; y < cell_.height; ++y) {
    const int py = top_pixel_row(row) + y;
    if (py < 0 || py >= Screen::kHeight) continue;
    screen_.fill(py, from, to - 1, colour);
  }
}

int TextWindow::top_pixel_row(int row) const {
  // Both the row and the turn are below the row count: a subtraction, where a division would
  // wait some tens of cycles for every cell drawn.
  int turned = row + turned_;
  if (turned >= rows()) turned -= rows();
  return (top_ + turned) * cell_.height;
}

void TextWindow::scroll_up() {
  // The top row goes out and comes back at the bottom, cleared: turned one more.
  turned_ = (turned_ + 1) % rows();
  fill_cells(0, columns() - 1, rows() - 1, background_);
}

void TextWindow::settle() {
  if (turned_ == 0) return;
  // The window's pixel rows turned up by `turned_` cells, in place: the first ones and the others
  // each reversed, then all of them.
  const int x0 = left_ * cell_.width;
  const int x1 = std::min((right_ + 1) * cell_.width, Screen::kWidth);
  const int y0 = top_ * cell_.height;
  const int y1 = std::min((bottom_ + 1) * cell_.height, Screen::kHeight);
  const auto reverse = [&](int first, int last) {  // the pixel rows first..last-1
    for (--last; first < last; ++first, --last) screen_.swap_pixels(first, last, x0, x1 - 1);
  };
  const int middle = y0 + (turned_ * cell_.height);
  reverse(y0, middle);
  reverse(middle, y1);
  reverse(y0, y1);
  turned_ = 0;
}

void TextWindow::line_feed() {
  if (row_ + 1 < rows()) {
    ++row_;
  } else {
    scroll_up();
    if (watcher_ != nullptr) watcher_->scrolled();
  }
}

void TextWindow::put(unsigned char c) {
  if (column_ >= columns()) {
    // Past the right edge: with wrap on the text goes on at the next line, without it is cut.
    if (!wrap_) {
      if (watcher_ != nullptr) watcher_->cut(reach_);
      reach_ = std::min(reach_ + 1, kMaxReach);
      return;
    }
    column_ = 0;
    reach_ = 0;
    line_feed();
  }
  // After a cursor move that stopped at the right edge the character lands on the last column,
  // away from where it belongs.
  if (reach_ >= columns() && watcher_ != nullptr) watcher_->cut(reach_);
  draw_cell(column_, row_, c);
  ++column_;
  reach_ = std::min(reach_ + 1, kMaxReach);
}

void TextWindow::control(unsigned char c) {
  switch (c) {
    case '\r':
      column_ = 0;
      reach_ = 0;
      break;
    case '\n':
      if (column_ > 0 && watcher_ != nullptr) watcher_->line_feed_mid_line(column_);
      line_feed();
      break;
    case '\b':
      if (column_ > 0) column_ = std::min(column_, columns()) - 1;
      reach_ = column_;
      break;
    case '\t':
      column_ = std::min(((column_ / 8) + 1) * 8, columns() - 1);
      reach_ = column_;
      break;
    case '\f':
      erase_window(background_);
      break;
    case 0x00:
    case 0x07:
      break;
    default:
      put(c);
      break;
  }
}

void TextWindow::start_parameters() {
  parameters_[0] = kNoValue;
  parameter_count_ = 1;
  parameter_bytes_ = 0;
  reading_digits_ = true;
}

void TextWindow::take_parameter_byte(unsigned char c) {
  if (parameter_bytes_ == kMaxParameterBytes) return;
  ++parameter_bytes_;
  if (c == ';') {
    parameters_[parameter_count_++] = kNoValue;
    reading_digits_ = true;
    return;
  }
  if (c < '0' || c > '9') {
    reading_digits_ = false;
    return;
  }
  if (!reading_digits_) return;
  int& value = parameters_[parameter_count_ - 1];
  const int digit = c - '0';
  if (value == kNoValue) value = 0;
  if (value > (std::numeric_limits<int>::max() - digit) / 10) {
    value = kNoValue;
    reading_digits_ = false;
    return;
  }
  value = (value * 10) + digit;
}

int TextWindow::parameter(std::size_t index, int fallback) const {
  if (index >= parameter_count_ || parameters_[index] == kNoValue) return fallback;
  return parameters_[index];
}

void TextWindow::select_graphic_rendition(int code) {
  if (code == 0) {
    foreground_ = 7;
    background_ = 0;
    bold_ = false;
    reverse_ = false;
  } else if (code == 1) {
    bold_ = true;
  } else if (code == 22) {
    bold_ = false;
  } else if (code == 7) {
    reverse_ = true;
  } else if (code == 27) {
    reverse_ = false;
  } else if (code >= 30 && code <= 37) {
    foreground_ = kAnsiToEga[static_cast<std::size_t>(code - 30)];
  } else if (code == 39) {
    foreground_ = 7;
  } else if (code >= 40 && code <= 47) {
    background_ = kAnsiToEga[static_cast<std::size_t>(code - 40)];
  } else if (code == 49) {
    background_ = 0;
  }
  // 5 and 6 (blink) change nothing: blinking text is shown in its colours.
}

void TextWindow::sequence(char final_byte) {
  const int last_column = columns() - 1;
  const int last_row = rows() - 1;
  // A count beyond the screen moves as far as the window goes; capping it keeps the sums small.
  const int n = std::clamp(parameter(0, 1), 1, 1000);
  switch (final_byte) {
    case 'A':
      row_ = std::max(row_ - n, 0);
      break;
    case 'B':
      row_ = std::min(row_ + n, last_row);
      break;
    case 'C':
      column_ = std::min(column_ + n, last_column);
      reach_ = std::min(reach_ + n, kMaxReach);
      break;
    case 'D':
      column_ = std::max(std::min(column_, last_column) - n, 0);
      reach_ = column_;
      break;
    case 'H':
    case 'f':
      go_to(std::max(parameter(1, 1), 1) - 1, std::max(parameter(0, 1), 1) - 1);
      break;
    case 'J': {
      const int mode = parameter(0, 0);
      if (mode == 2) {
        erase_window(background_);
      } else if (mode == 0) {
        fill_cells(column_, last_column, row_, background_);
        for (int r = row_ + 1; r <= last_row; ++r) fill_cells(0, last_column, r, background_);
      } else if (mode == 1) {
        for (int r = 0; r < row_; ++r) fill_cells(0, last_column, r, background_);
        fill_cells(0, column_, row_, background_);
      }
      break;
    }
    case 'K': {
      const int mode = parameter(0, 0);
      if (mode == 0) {
        fill_cells(column_, last_column, row_, background_);
      } else if (mode == 1) {
        fill_cells(0, column_, row_, background_);
      } else if (mode == 2) {
        fill_cells(0, last_column, row_, background_);
      }
      break;
    }
    case 's':
      saved_column_ = column_;
      saved_row_ = row_;
      break;
    case 'u':
      column_ = std::min(saved_column_, columns());
      reach_ = column_;
      row_ = std::min(saved_row_, last_row);
      break;
    case 'm':
      for (std::size_t index = 0; index < parameter_count_; ++index) {
        select_graphic_rendition(parameter(index, 0));
      }
      break;
    default:
      break;
  }
}

void TextWindow::write(std::string_view bytes) {
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    switch (state_) {
      case State::kText:
        if (c == kEscape) {
          state_ = State::kEscape;
        } else if (visible_) {
          if (c < 0x20) {
            control(c);
          } else {
            put(c);
          }
        }
        break;
      case State::kEscape:
        if (c == '[') {
          state_ = State::kSequence;
          start_parameters();
        } else {
          state_ = State::kText;
        }
        break;
      case State::kSequence:
        // ESC [ ! (the RIPscrip query) ends at its '!', like any byte that is no parameter.
        if ((c >= '0' && c <= '9') || c == ';' || c == '?' || c == '=') {
          take_parameter_byte(c);
        } else {
          state_ = State::kText;
          if (visible_ && c >= 0x40 && c <= 0x7E) sequence(static_cast<char>(c));
        }
        break;
    }
  }
}

void TextWindow::erase_window(std::uint8_t colour) {
  if (!visible_) return;
  for (int r = 0; r < rows(); ++r) fill_cells(0, columns() - 1, r, colour);
  turned_ = 0;  // every row is alike now
  column_ = 0;
  reach_ = 0;
  row_ = 0;
}

void TextWindow::go_to(int column, int row) {
  if (!visible_) return;
  column_ = std::clamp(column, 0, columns() - 1);
  reach_ = column_;
  row_ = std::clamp(row, 0, rows() - 1);
}

void TextWindow::erase_to_line_end(std::uint8_t colour) {
  if (!visible_) return;
  fill_cells(column_, columns() - 1, row_, colour);
}

}  // namespace tessarel::view
