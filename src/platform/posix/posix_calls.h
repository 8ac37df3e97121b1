#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace tessarel::platform {

// Repeats a system call that a signal interrupted before it did anything. The call returns a
// negative value and sets errno on failure, as system calls do. Not for close: see close_result.
template <typename Call>
auto retry_on_interrupt(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// The result of a close as 0 or an errno. On Linux a close that a signal interrupted has still
// released the descriptor, so EINTR is no failure; and the close is never made again, since the
// number may name another file by then.
inline int close_result(int result) noexcept { return result == 0 || errno == EINTR ? 0 : errno; }

struct WriteOutcome {
  std::size_t written = 0;
  int error = 0;  // errno of the write that failed; 0 when none failed
};

// Writes all bytes, write after write, until they are taken or a write takes none or fails. A
// write that a signal interrupted is made again, and one that a signal cut short after some
// bytes goes on with the rest: only the system taking no more bytes leaves any unwritten.
// write(data, size) makes one system call. Safe in a signal handler.
template <typename Write>
WriteOutcome write_fully(std::string_view bytes, Write write) noexcept {
  WriteOutcome outcome;
  while (outcome.written < bytes.size()) {
    const ssize_t count = retry_on_interrupt(
        [&] { return write(bytes.data() + outcome.written, bytes.size() - outcome.written); });
    if (count < 0) {
      outcome.error = errno;
      break;
    }
    if (count == 0) break;
    outcome.written += static_cast<std::size_t>(count);
  }
  return outcome;
}

// The same on a descriptor; whether all bytes were taken.
inline bool write_all(int fd, std::string_view bytes) noexcept {
  return write_fully(bytes, [fd](const char* data, std::size_t size) {
           return ::write(fd, data, size);
         }).written == bytes.size();
}

}  // namespace tessarel::platform
