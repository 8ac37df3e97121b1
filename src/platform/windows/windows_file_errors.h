#pragma once

#include <cstdint>

namespace tessarel::platform {

// The errno value a Win32 error code stands for, so that the file system reports its failures as
// every platform does. Win32's codes below 90 are the DOS extended error codes; each is mapped to
// the errno value whose run-time error is the one the DOS code stands for (2 file not found,
// 3 path not found, 5 access denied, 32 sharing violation, 112 disk full ...). A code without such
// a value becomes EINVAL, which counts as access denied's kind.
[[nodiscard]] int errno_for_win32_error(std::uint32_t code) noexcept;

}  // namespace tessarel::platform
