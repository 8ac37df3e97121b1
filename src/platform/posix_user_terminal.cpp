#include "platform/posix_user_terminal.h"

#include "platform/posix_file_system.h"

namespace tessarel::platform {

void PosixUserTerminal::discard_pending_input() noexcept {
  try {
    terminal_.discard_pending_input();
  } catch (...) {  // NOLINT(bugprone-empty-catch): keys left typed ahead do no harm
  }
}

void PosixUserTerminal::restore_modes() noexcept { restore_raw_terminals(); }

}  // namespace tessarel::platform
