#include "platform/windows/windows_signals.h"

#include <windows.h>

#include <atomic>

namespace tessarel::platform {
namespace {

std::atomic<bool> break_request{false};
std::atomic<WindowsConsole*> cursor_console{nullptr};
std::atomic<RawConsoles*> raw_consoles{nullptr};
std::atomic<TemporaryName*> temporary_name{nullptr};

BOOL WINAPI on_control_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      break_request = true;
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // A RIP file half written must not stay behind under a name of its own.
      if (TemporaryName* const temporary = temporary_name; temporary != nullptr) {
        temporary->remove();
      }
      if (WindowsConsole* const console = cursor_console; console != nullptr) {
        console->give_back();
      }
      if (RawConsoles* const consoles = raw_consoles; consoles != nullptr) {
        consoles->restore_all();
      }
      return FALSE;  // the next handler, in the end the system's, ends the process
    default:
      return FALSE;
  }
}

}  // namespace

void WindowsSignals::take_over() noexcept {
  if (taken_) return;
  cursor_console = console_.interactive() ? &console_ : nullptr;
  raw_consoles = &raw_consoles_;
  temporary_name = &temporary_name_;
  taken_ = ::SetConsoleCtrlHandler(on_control_event, TRUE) != 0;
}

void WindowsSignals::give_back() noexcept {
  if (!taken_) return;
  ::SetConsoleCtrlHandler(on_control_event, FALSE);
  cursor_console = nullptr;
  raw_consoles = nullptr;
  temporary_name = nullptr;
  taken_ = false;
}

bool WindowsSignals::break_requested() noexcept { return break_request; }

void WindowsSignals::clear_break_request() noexcept { break_request = false; }

}  // namespace tessarel::platform
