#include <cerrno>

#include "platform/file_conventions.h"

namespace tessarel::platform {

std::string_view path_separators() noexcept { return "/\\"; }

// Windows' C runtime defines no quota errno: the system's disk-full codes reach the core as
// ENOSPC (windows_file_errors.cpp).
bool means_disk_full(int error) noexcept { return error == ENOSPC || error == EFBIG; }

std::string_view own_failure_in_words(int /*error*/) noexcept { return {}; }

}  // namespace tessarel::platform
