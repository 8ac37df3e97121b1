#include "platform/posix/posix_terminal.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <string>

#include "platform/posix/posix_calls.h"

namespace tessarel::platform {

bool locale_is_utf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = nl_langinfo(CODESET);
    utf8 = codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

PosixTerminal::PosixTerminal() : PosixTerminal(STDERR_FILENO) {}

PosixTerminal::PosixTerminal(int fd) : fd_(fd), interactive_(::isatty(fd) == 1), ending_(fd) {}

bool PosixTerminal::utf8() const {
  if (!utf8_) utf8_ = locale_is_utf8();
  return *utf8_;
}

std::optional<TerminalSize> PosixTerminal::size() {
  // Only a terminal has a window; anything else would refuse the ioctl.
  if (!interactive_) {
    return std::nullopt;
  }
  winsize window{};
  if (::ioctl(fd_, TIOCGWINSZ, &window) != 0 || window.ws_row == 0 || window.ws_col == 0) {
    return std::nullopt;
  }
  return TerminalSize{window.ws_row, window.ws_col};
}

void PosixTerminal::write(std::string_view bytes) {
  // When the device takes no more, nothing more can be shown; the run goes on without the screen.
  static_cast<void>(write_all(fd_, bytes));
}

void PosixTerminal::discard_pending_input() {
  if (interactive_) {
    retry_on_interrupt([&] { return ::tcflush(fd_, TCIFLUSH); });
  }
}

void PosixTerminal::set_ending_for_signals(std::string_view bytes) noexcept {
  // A stream that is no terminal never receives control sequences.
  if (interactive_) {
    ending_.set(bytes);
  }
}

}  // namespace tessarel::platform
