#include "platform/posix/posix_user_terminal.h"

namespace tessarel::platform {

void PosixUserTerminal::discard_pending_input() noexcept {
  try {
    terminal_.discard_pending_input();
  } catch (...) {  // NOLINT(bugprone-empty-catch): keys left typed ahead do no harm
  }
}

void PosixUserTerminal::restore_modes() noexcept { raw_terminals_.restore_all(); }

}  // namespace tessarel::platform
