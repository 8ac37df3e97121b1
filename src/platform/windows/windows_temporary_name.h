#pragma once

#include <windows.h>

#include <string>

namespace tessarel::platform {

// The name of the temporary file that the console's close, logoff and shutdown events are to
// remove, if one exists: a run has at most one at a time. Those events arrive on a thread of
// their own, so the name is kept under a lock.
class TemporaryName {
 public:
  TemporaryName() = default;
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;

  void set(std::wstring path);
  void clear() noexcept;
  [[nodiscard]] bool holds(const std::wstring& path) noexcept;
  // Removes the file. It is open with deleting shared, so it goes when the last handle to it
  // closes, at the latest when the process ends.
  void remove() noexcept;

 private:
  SRWLOCK lock_ = SRWLOCK_INIT;
  std::wstring path_;  // empty when there is none
};

}  // namespace tessarel::platform
