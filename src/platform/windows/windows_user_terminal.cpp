#include "platform/windows/windows_user_terminal.h"

namespace tessarel::platform {

void WindowsUserTerminal::discard_pending_input() noexcept {
  try {
    console_.discard_pending_input();
  } catch (...) {  // NOLINT(bugprone-empty-catch): keys left typed ahead do no harm
  }
}

}  // namespace tessarel::platform
