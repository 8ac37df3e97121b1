#pragma once

#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <string_view>

namespace tessarel::platform {

// The name of the temporary file that a termination signal is to remove, if one exists: a run
// has at most one at a time. It is kept in a fixed buffer and a flag, so that a signal handler
// can read it without allocating or locking. Whoever changes it keeps the termination signals
// blocked meanwhile.
class TemporaryName {
 public:
  // A name too long for the buffer is too long for the system to have created: it is not kept.
  void set(std::string_view path) noexcept {
    active_ = 0;
    if (path.size() >= path_.size()) return;
    std::memcpy(path_.data(), path.data(), path.size());
    path_[path.size()] = '\0';
    std::atomic_signal_fence(std::memory_order_seq_cst);
    active_ = 1;
  }
  void clear() noexcept { active_ = 0; }
  [[nodiscard]] bool holds(std::string_view path) const noexcept {
    return active_ != 0 && path == std::string_view(path_.data());
  }
  // Safe in a signal handler.
  void remove() noexcept {
    if (active_ != 0) static_cast<void>(::unlink(path_.data()));
    active_ = 0;
  }

 private:
  std::array<char, PATH_MAX> path_{};
  volatile sig_atomic_t active_ = 0;
};

}  // namespace tessarel::platform
