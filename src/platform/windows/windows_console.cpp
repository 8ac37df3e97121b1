#include "platform/windows/windows_console.h"

#include <algorithm>
#include <vector>

#include "platform/windows/windows_standard_output.h"

namespace tessarel::platform {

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
  ConsoleWindow& window = *this;
  sequences_.emplace(window, rows_, columns_, buffer.wAttributes);
}

std::optional<TerminalSize> WindowsConsole::size() {
  if (!interactive_ || rows_ < 1 || columns_ < 1) return std::nullopt;
  return TerminalSize{rows_, columns_};
}

void WindowsConsole::write(std::string_view bytes) {
  if (sequences_) {
    sequences_->write(bytes);
  } else {
    // When standard error takes no more, nothing more can be shown; the run goes on.
    static_cast<void>(write_all(error_, bytes));
  }
}

COORD WindowsConsole::at(int row, int column) const noexcept {
  return {static_cast<SHORT>(window_.Left + column - 1), static_cast<SHORT>(window_.Top + row - 1)};
}

void WindowsConsole::write_cells(int row, int column, std::wstring_view characters,
                                 std::uint16_t attribute) {
  std::vector<CHAR_INFO> cells(characters.size());
  for (std::size_t i = 0; i < characters.size(); ++i) {
    cells[i].Char.UnicodeChar = characters[i];
    cells[i].Attributes = attribute;
  }
  const COORD start = at(row, column);
  const auto count = static_cast<SHORT>(characters.size());
  SMALL_RECT region{start.X, start.Y, static_cast<SHORT>(start.X + count - 1), start.Y};
  ::WriteConsoleOutputW(error_, cells.data(), {count, 1}, {0, 0}, &region);
}

void WindowsConsole::erase(std::uint16_t attribute) {
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = attribute;
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_),
                               blank);
  SMALL_RECT region = window_;
  ::WriteConsoleOutputW(error_, cells.data(),
                        {static_cast<SHORT>(columns_), static_cast<SHORT>(rows_)}, {0, 0}, &region);
}

void WindowsConsole::scroll_up(std::uint16_t attribute) {
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = attribute;
  if (rows_ > 1) {
    // The rows below the top one move up to it; nothing is moved outside the buffer, which not
    // every console allows.
    const SMALL_RECT below_top{window_.Left, static_cast<SHORT>(window_.Top + 1), window_.Right,
                               window_.Bottom};
    const SMALL_RECT window = window_;
    ::ScrollConsoleScreenBufferW(error_, &below_top, &window, {window_.Left, window_.Top}, &blank);
  }
  // The bottom row is blanked here, whatever the scroll left there.
  std::vector<CHAR_INFO> row(static_cast<std::size_t>(columns_), blank);
  SMALL_RECT bottom{window_.Left, window_.Bottom, window_.Right, window_.Bottom};
  ::WriteConsoleOutputW(error_, row.data(), {static_cast<SHORT>(columns_), 1}, {0, 0}, &bottom);
}

void WindowsConsole::place_cursor(int row, int column) {
  ::SetConsoleCursorPosition(error_, at(row, column));
}

void WindowsConsole::show_cursor(bool visible) {
  CONSOLE_CURSOR_INFO cursor = cursor_at_start_;
  cursor.bVisible = visible ? TRUE : FALSE;
  ::SetConsoleCursorInfo(error_, &cursor);
}

void WindowsConsole::set_ending_for_signals(std::string_view bytes) noexcept {
  ::AcquireSRWLockExclusive(&ending_lock_);
  ending_length_ = std::min(bytes.size(), ending_.size());
  std::copy_n(bytes.begin(), ending_length_, ending_.begin());
  ::ReleaseSRWLockExclusive(&ending_lock_);
}

void WindowsConsole::give_back() noexcept {
  if (!sequences_) return;
  ::AcquireSRWLockExclusive(&ending_lock_);
  const std::array<char, 64> ending = ending_;
  const std::size_t length = ending_length_;
  ::ReleaseSRWLockExclusive(&ending_lock_);
  try {
    sequences_->write(std::string_view(ending.data(), length));
  } catch (...) {  // NOLINT(bugprone-empty-catch): the cursor is shown all the same
  }
  show_cursor(true);
}

void WindowsConsole::discard_pending_input() {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input != nullptr && input != INVALID_HANDLE_VALUE && ::GetConsoleMode(input, &mode) != 0) {
    ::FlushConsoleInputBuffer(input);
  }
}

}  // namespace tessarel::platform
