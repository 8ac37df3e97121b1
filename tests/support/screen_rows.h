#pragma once

#include <string>

#include "console/screen.h"

namespace tessarel::testing {

// The characters of a row of the console's screen (counted from 1), every column of it.
inline std::string row_text(const console::Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= screen.columns(); ++column) {
    text += static_cast<char>(screen.cell(row, column).character);
  }
  return text;
}

// A row as a reader sees it: without the blanks that end it.
inline std::string row_shown(const console::Screen& screen, int row) {
  const std::string text = row_text(screen, row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace tessarel::testing
