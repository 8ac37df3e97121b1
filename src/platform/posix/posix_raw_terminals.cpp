#include "platform/posix/posix_raw_terminals.h"

#include <cerrno>

#include "platform/posix/posix_calls.h"

namespace tessarel::platform {

int RawTerminals::make_raw(int fd) noexcept {
  for (Entry& entry : entries_) {
    if (entry.in_use != 0) continue;
    if (retry_on_interrupt([&] { return tcgetattr(fd, &entry.saved); }) != 0) return errno;
    termios raw = entry.saved;
    cfmakeraw(&raw);
    entry.fd = fd;
    entry.in_use = 1;
    if (retry_on_interrupt([&] { return tcsetattr(fd, TCSANOW, &raw); }) != 0) {
      const int error = errno;
      entry.in_use = 0;
      return error;
    }
    return 0;
  }
  return ENFILE;
}

void RawTerminals::restore(int fd) noexcept {
  for (Entry& entry : entries_) {
    if (entry.in_use != 0 && entry.fd == fd) restore(entry);
  }
}

void RawTerminals::restore_all() noexcept {
  for (Entry& entry : entries_) restore(entry);
}

void RawTerminals::restore(Entry& entry) noexcept {
  if (entry.in_use == 0) return;
  retry_on_interrupt([&] { return tcsetattr(entry.fd, TCSANOW, &entry.saved); });
  entry.in_use = 0;
}

}  // namespace tessarel::platform
