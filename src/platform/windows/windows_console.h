#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "platform/terminal.h"

namespace tessarel::platform {

// The console window, when standard error is one; otherwise standard error as plain text.
//
// The console draws its screen as the few terminal sequences its renderer writes (cursor
// position, erase screen, colours, cursor visibility, a line feed on the bottom row to scroll, the
// characters in UTF-8). Here they are carried out with the classic console API: characters are
// written as cells with WriteConsoleOutputW, which never scrolls, not even at the bottom-right
// cell; colours become the cell's attribute byte, which is the PC's own; the cursor is placed and
// hidden with its own calls. The console's VT mode is not used: it does not place the cursor
// reliably on every host. Rows and columns count from 1 at the top left of the window.
class WindowsConsole final : public Terminal {
 public:
  WindowsConsole();
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  [[nodiscard]] bool interactive() const override { return interactive_; }
  [[nodiscard]] std::optional<TerminalSize> size() override;
  // The sequences are read as UTF-8, and plain text is written in it.
  [[nodiscard]] bool utf8() const override { return true; }
  void write(std::string_view bytes) override;
  void discard_pending_input() override;

  // Makes the cursor visible again in the shape it had at the start. Safe to call from the
  // console's event thread.
  void show_cursor() noexcept;

 private:
  void write_cells(std::wstring_view characters);
  void apply_sequence(std::string_view parameters, char final);
  void select_graphic_rendition(std::string_view parameters);
  void erase_window();
  void line_feed();
  void place_cursor();
  [[nodiscard]] COORD at(int row, int column) const noexcept;

  HANDLE error_;
  bool interactive_ = false;
  SMALL_RECT window_{};
  int rows_ = 0;
  int columns_ = 0;
  CONSOLE_CURSOR_INFO cursor_at_start_{};
  int row_ = 1;
  int column_ = 1;
  WORD attribute_ = 7;
};

}  // namespace tessarel::platform
