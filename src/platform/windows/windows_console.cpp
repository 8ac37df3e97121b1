#include "platform/windows/windows_console.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "platform/windows/windows_standard_output.h"

namespace tessarel::platform {
namespace {

constexpr char kEscape = '\x1b';

// PC colour numbers 0-7 in ANSI order (ANSI 1 is red, PC 1 blue); the mapping is its own inverse.
constexpr int kPcColourOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Reads one UTF-8 character from the front of text; a malformed byte reads as U+FFFD.
wchar_t take_character(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  int length = 1;
  char32_t code = lead;
  if (lead >= 0xF0) {
    length = 4;
    code = lead & 0x07U;
  } else if (lead >= 0xE0) {
    length = 3;
    code = lead & 0x0FU;
  } else if (lead >= 0xC0) {
    length = 2;
    code = lead & 0x1FU;
  } else if (lead >= 0x80) {
    text.remove_prefix(1);
    return L'\xFFFD';
  }
  if (text.size() < static_cast<std::size_t>(length)) {
    text.remove_prefix(text.size());
    return L'\xFFFD';
  }
  for (int i = 1; i < length; ++i) {
    code = (code << 6) | (static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) & 0x3FU);
  }
  text.remove_prefix(static_cast<std::size_t>(length));
  // Every character the screen shows lies in the basic plane.
  return code <= 0xFFFF ? static_cast<wchar_t>(code) : L'\xFFFD';
}

}  // namespace

WindowsConsole::WindowsConsole() : error_(::GetStdHandle(STD_ERROR_HANDLE)) {
  DWORD mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  interactive_ = error_ != nullptr && error_ != INVALID_HANDLE_VALUE &&
                 ::GetConsoleMode(error_, &mode) != 0 &&
                 ::GetConsoleScreenBufferInfo(error_, &buffer) != 0;
  if (!interactive_) return;
  window_ = buffer.srWindow;
  rows_ = window_.Bottom - window_.Top + 1;
  columns_ = window_.Right - window_.Left + 1;
  if (::GetConsoleCursorInfo(error_, &cursor_at_start_) == 0) {
    cursor_at_start_ = {25, TRUE};
  }
}

std::optional<TerminalSize> WindowsConsole::size() {
  if (!interactive_ || rows_ < 1 || columns_ < 1) return std::nullopt;
  return TerminalSize{rows_, columns_};
}

COORD WindowsConsole::at(int row, int column) const noexcept {
  return {static_cast<SHORT>(window_.Left + column - 1), static_cast<SHORT>(window_.Top + row - 1)};
}

void WindowsConsole::write(std::string_view bytes) {
  if (!interactive_) {
    // When standard error takes no more, nothing more can be shown; the run goes on.
    static_cast<void>(write_all(error_, bytes));
    return;
  }
  std::wstring run;  // characters for consecutive cells from the cursor on
  const auto flush = [&] {
    write_cells(run);
    run.clear();
  };
  while (!bytes.empty()) {
    const char byte = bytes.front();
    if (byte == kEscape && bytes.size() >= 2 && bytes[1] == '[') {
      flush();
      std::size_t end = 2;
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
      if (end == bytes.size()) break;  // an unfinished sequence is dropped
      apply_sequence(bytes.substr(2, end - 2), bytes[end]);
      bytes.remove_prefix(end + 1);
    } else if (byte == '\n') {
      flush();
      line_feed();
      bytes.remove_prefix(1);
    } else if (static_cast<unsigned char>(byte) < 0x20) {
      bytes.remove_prefix(1);  // the renderer sends no other control byte
    } else {
      run.push_back(take_character(bytes));
    }
  }
  flush();
  place_cursor();
}

void WindowsConsole::write_cells(std::wstring_view characters) {
  if (characters.empty() || row_ < 1 || row_ > rows_) return;
  // Only what fits in the row is drawn; the renderer places the cursor anew after the last column.
  const int room = columns_ - column_ + 1;
  const int count = std::min(static_cast<int>(characters.size()), std::max(room, 0));
  if (count > 0) {
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      cells[static_cast<std::size_t>(i)].Char.UnicodeChar = characters[static_cast<std::size_t>(i)];
      cells[static_cast<std::size_t>(i)].Attributes = attribute_;
    }
    const COORD start = at(row_, column_);
    SMALL_RECT region{start.X, start.Y, static_cast<SHORT>(start.X + count - 1), start.Y};
    ::WriteConsoleOutputW(error_, cells.data(), {static_cast<SHORT>(count), 1}, {0, 0}, &region);
  }
  column_ += static_cast<int>(characters.size());
}

void WindowsConsole::apply_sequence(std::string_view parameters, char final) {
  switch (final) {
    case 'H': {
      int row = 1;
      int column = 1;
      const std::size_t separator = parameters.find(';');
      const std::string_view row_text = parameters.substr(0, separator);
      std::from_chars(row_text.data(), row_text.data() + row_text.size(), row);
      if (separator != std::string_view::npos) {
        const std::string_view column_text = parameters.substr(separator + 1);
        std::from_chars(column_text.data(), column_text.data() + column_text.size(), column);
      }
      row_ = std::clamp(row, 1, rows_);
      column_ = std::clamp(column, 1, columns_);
      break;
    }
    case 'J':
      if (parameters == "2") erase_window();
      break;
    case 'm':
      select_graphic_rendition(parameters);
      break;
    case 'l':
      if (parameters == "?25") {
        CONSOLE_CURSOR_INFO hidden = cursor_at_start_;
        hidden.bVisible = FALSE;
        ::SetConsoleCursorInfo(error_, &hidden);
      }
      break;
    case 'h':
      if (parameters == "?25") show_cursor();
      break;
    default:
      break;
  }
}

void WindowsConsole::select_graphic_rendition(std::string_view parameters) {
  // The renderer always gives the whole rendition: a reset, blink, foreground and background.
  // The console's attribute byte is the PC's, bit 7 included (shown as a bright background, as a
  // PC shows blink with blinking switched off).
  WORD attribute = 7;
  while (true) {
    const std::size_t separator = parameters.find(';');
    const std::string_view item = parameters.substr(0, separator);
    int code = 0;
    std::from_chars(item.data(), item.data() + item.size(), code);
    if (code == 0) {
      attribute = 7;
    } else if (code == 5) {
      attribute |= 0x80;
    } else if (code >= 30 && code <= 37) {
      attribute = static_cast<WORD>((attribute & 0xF0) | kPcColourOfAnsi[code - 30]);
    } else if (code >= 90 && code <= 97) {
      attribute = static_cast<WORD>((attribute & 0xF0) | 8 | kPcColourOfAnsi[code - 90]);
    } else if (code >= 40 && code <= 47) {
      attribute = static_cast<WORD>((attribute & 0x8F) | (kPcColourOfAnsi[code - 40] << 4));
    }
    if (separator == std::string_view::npos) break;
    parameters.remove_prefix(separator + 1);
  }
  attribute_ = attribute;
}

void WindowsConsole::erase_window() {
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = attribute_;
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_),
                               blank);
  SMALL_RECT region = window_;
  ::WriteConsoleOutputW(error_, cells.data(),
                        {static_cast<SHORT>(columns_), static_cast<SHORT>(rows_)}, {0, 0}, &region);
  // As on a terminal, erasing leaves the cursor where it was.
}

void WindowsConsole::line_feed() {
  if (row_ < rows_) {
    ++row_;
    return;
  }
  // On the bottom row the window's rows move up one, and the new bottom row is blank.
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = attribute_;
  const SMALL_RECT window = window_;
  ::ScrollConsoleScreenBufferW(error_, &window, &window,
                               {window_.Left, static_cast<SHORT>(window_.Top - 1)}, &blank);
}

void WindowsConsole::place_cursor() {
  ::SetConsoleCursorPosition(error_, at(row_, std::min(column_, columns_)));
}

void WindowsConsole::show_cursor() noexcept {
  CONSOLE_CURSOR_INFO shown = cursor_at_start_;
  shown.bVisible = TRUE;
  ::SetConsoleCursorInfo(error_, &shown);
}

void WindowsConsole::discard_pending_input() {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input != nullptr && input != INVALID_HANDLE_VALUE && ::GetConsoleMode(input, &mode) != 0) {
    ::FlushConsoleInputBuffer(input);
  }
}

}  // namespace tessarel::platform
