#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace tessarel::platform {

// Repeats a system call that a signal interrupted before it did anything. The call returns a
// negative value and sets errno on failure, as system calls do. Not for close: an interrupted
// close has still released the descriptor on Linux.
template <typename Call>
auto retry_on_interrupt(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// Writes all bytes to a descriptor, write after write, until they are taken or a write takes
// none or fails. Returns whether all were taken. Safe in a signal handler.
inline bool write_all(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t count =
        retry_on_interrupt([&] { return ::write(fd, bytes.data(), bytes.size()); });
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace tessarel::platform
