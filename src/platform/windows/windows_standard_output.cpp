#include "platform/windows/windows_standard_output.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace tessarel::platform {

bool write_all(void* handle, std::string_view bytes) noexcept {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  while (!bytes.empty()) {
    const auto size =
        static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::numeric_limits<DWORD>::max()));
    DWORD count = 0;
    if (::WriteFile(handle, bytes.data(), size, &count, nullptr) == 0 || count == 0) return false;
    bytes.remove_prefix(count);
  }
  return true;
}

int WindowsStandardOutput::write(std::string_view bytes) noexcept {
  const DWORD which = stream_ == Stream::error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
  if (write_all(::GetStdHandle(which), bytes)) return 0;
  // A full disk is what a failed write of an answer most often is; the rest are input/output.
  return ::GetLastError() == ERROR_DISK_FULL ? ENOSPC : EIO;
}

}  // namespace tessarel::platform
