#include "platform/posix_user_terminal.h"

#include <termios.h>
#include <unistd.h>

#include "platform/posix_file_system.h"

namespace tessarel::platform {

void PosixUserTerminal::discard_pending_input() noexcept {
  if (::isatty(STDIN_FILENO) == 1) {
    ::tcflush(STDIN_FILENO, TCIFLUSH);
  }
}

void PosixUserTerminal::restore_modes() noexcept { restore_raw_terminals(); }

}  // namespace tessarel::platform
