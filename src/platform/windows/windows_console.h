#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string_view>

#include "platform/terminal.h"
#include "platform/windows/console_sequences.h"

namespace tessarel::platform {

// The console window, when standard error is one; otherwise standard error as plain text.
//
// The console layer draws its screen with a few terminal sequences (console_sequences.h), which
// are carried out here with the classic console API: characters are written as cells with
// WriteConsoleOutputW, which never scrolls, not even at the bottom-right cell; a colour is the
// cell's attribute byte, which is the PC's own; the cursor is placed, hidden and shown with its
// own calls, and given back in the shape it had at the start. The console's VT mode is not used:
// it does not place the cursor reliably on every host.
class WindowsConsole final : public Terminal, private ConsoleWindow {
 public:
  WindowsConsole();
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  [[nodiscard]] bool interactive() const override { return interactive_; }
  [[nodiscard]] std::optional<TerminalSize> size() override;
  // The sequences are read as UTF-8, and plain text is written in it.
  [[nodiscard]] bool utf8() const override { return true; }
  void write(std::string_view bytes) override;
  void set_ending_for_signals(std::string_view bytes) noexcept override;

  // Throws away keystrokes typed on the console but not yet read; nothing when standard input is
  // no console.
  void discard_pending_input();

  // Gives the console back should the run end before the console's own end: the ending last
  // set is carried out, and the cursor shown in the shape it had at the start. Called from the
  // thread the system starts for the console's events.
  void give_back() noexcept;

 private:
  void write_cells(int row, int column, std::wstring_view characters,
                   std::uint16_t attribute) override;
  void erase(std::uint16_t attribute) override;
  void scroll_up(std::uint16_t attribute) override;
  void place_cursor(int row, int column) override;
  void show_cursor(bool visible) override;
  [[nodiscard]] COORD at(int row, int column) const noexcept;

  HANDLE error_;
  bool interactive_ = false;
  SMALL_RECT window_{};
  int rows_ = 0;
  int columns_ = 0;
  CONSOLE_CURSOR_INFO cursor_at_start_{};
  std::optional<ConsoleSequences> sequences_;
  // The ending, kept under a lock: the events' thread reads it while the run may replace it.
  SRWLOCK ending_lock_ = SRWLOCK_INIT;
  std::array<char, 64> ending_{};
  std::size_t ending_length_ = 0;
};

}  // namespace tessarel::platform
