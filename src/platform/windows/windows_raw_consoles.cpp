#include "platform/windows/windows_raw_consoles.h"

namespace tessarel::platform {

DWORD RawConsoles::make_raw(HANDLE console) noexcept {
  for (Entry& entry : entries_) {
    if (entry.in_use != 0) continue;
    if (::GetConsoleMode(console, &entry.saved_mode) == 0) return ::GetLastError();
    const DWORD raw =
        entry.saved_mode & ~DWORD{ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT};
    if (::SetConsoleMode(console, raw) == 0) return ::GetLastError();
    entry.console = console;
    entry.in_use = 1;
    return 0;
  }
  return ERROR_TOO_MANY_OPEN_FILES;
}

void RawConsoles::restore(HANDLE console) noexcept {
  for (Entry& entry : entries_) {
    if (entry.in_use != 0 && entry.console == console) restore(entry);
  }
}

void RawConsoles::restore_all() noexcept {
  for (Entry& entry : entries_) restore(entry);
}

void RawConsoles::restore(Entry& entry) noexcept {
  if (entry.in_use == 0) return;
  ::SetConsoleMode(entry.console, entry.saved_mode);
  entry.in_use = 0;
}

}  // namespace tessarel::platform
