#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessarel::testing {

// A small VT terminal for tests: it interprets what the console sends (cursor position, erase
// display, SGR, cursor visibility, carriage return, line feed, bell, UTF-8 or single-byte text with
// deferred autowrap) into a grid, so tests can check what a user would see. Anything else it does
// not expect is counted in `unexpected`.
class VtScreen {
 public:
  struct Cell {
    char32_t glyph = U'\0';
    std::string rendition;  // the SGR parameters in force when the cell was drawn
  };

  VtScreen(int rows, int columns, bool utf8 = true)
      : rows_(rows),
        columns_(columns),
        utf8_(utf8),
        cells_(static_cast<std::size_t>(rows * columns)) {}

  void fill(char32_t glyph) {
    for (Cell& cell : cells_) cell = Cell{glyph, "old"};
  }

  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b) {
        i = control(bytes, i);
      } else if (byte == '\n') {
        line_feed();
        ++i;
      } else if (byte == '\r') {
        cursor_column = 1;
        wrap_pending_ = false;
        ++i;
      } else if (byte == '\a') {
        ++bells;
        ++i;
      } else if (byte < 0x20 || byte == 0x7f) {
        ++unexpected;
        ++i;
      } else if (!utf8_ || byte < 0x80) {
        put(byte);
        ++i;
      } else {
        int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
        char32_t code = byte & (0x3F >> extra);
        ++i;
        for (; extra > 0 && i < bytes.size(); --extra, ++i) {
          code = (code << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
        }
        put(code);
      }
    }
  }

  [[nodiscard]] const Cell& at(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }
  [[nodiscard]] const std::string& rendition() const { return rendition_; }
  [[nodiscard]] std::u32string row_glyphs(int row) const {
    std::u32string text;
    for (int column = 1; column <= columns_; ++column) text += at(row, column).glyph;
    return text;
  }

  int cursor_row = 1;
  int cursor_column = 1;
  bool cursor_visible = true;
  int bells = 0;
  int unexpected = 0;
  int scrolls = 0;
  int erases = 0;

 private:
  Cell& cell(int row, int column) {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }

  std::size_t control(std::string_view bytes, std::size_t i) {
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      ++unexpected;
      return i + 1;
    }
    std::size_t end = i + 2;
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
    if (end >= bytes.size()) {
      ++unexpected;
      return end;
    }
    const std::string parameters(bytes.substr(i + 2, end - i - 2));
    switch (bytes[end]) {
      case 'H': {
        const auto semicolon = parameters.find(';');
        cursor_row =
            semicolon == std::string::npos ? 1 : std::stoi(parameters.substr(0, semicolon));
        cursor_column =
            semicolon == std::string::npos ? 1 : std::stoi(parameters.substr(semicolon + 1));
        wrap_pending_ = false;
        break;
      }
      case 'J':
        if (parameters != "2") ++unexpected;
        for (Cell& each : cells_) each = Cell{U' ', rendition_};
        ++erases;
        break;
      case 'm':
        rendition_ = parameters;
        break;
      case 'h':
      case 'l':
        if (parameters == "?25") {
          cursor_visible = bytes[end] == 'h';
        } else {
          ++unexpected;
        }
        break;
      default:
        ++unexpected;
    }
    return end + 1;
  }

  void line_feed() {
    wrap_pending_ = false;
    if (cursor_row < rows_) {
      ++cursor_row;
      return;
    }
    cells_.erase(cells_.begin(), cells_.begin() + columns_);
    cells_.insert(cells_.end(), static_cast<std::size_t>(columns_), Cell{U' ', rendition_});
    ++scrolls;
  }

  void put(char32_t glyph) {
    if (wrap_pending_) {
      cursor_column = 1;
      line_feed();
    }
    cell(cursor_row, cursor_column) = Cell{glyph, rendition_};
    if (cursor_column < columns_) {
      ++cursor_column;
    } else {
      wrap_pending_ = true;
    }
  }

  int rows_;
  int columns_;
  bool utf8_;
  std::vector<Cell> cells_;
  std::string rendition_ = "default";
  bool wrap_pending_ = false;
};

}  // namespace tessarel::testing
