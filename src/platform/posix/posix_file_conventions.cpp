#include <cerrno>

#include "platform/file_conventions.h"

namespace tessarel::platform {

std::string_view path_separators() noexcept { return "/"; }

bool means_disk_full(int error) noexcept {
  return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

std::string_view own_failure_in_words(int error) noexcept {
  return error == EDQUOT ? "disk quota reached" : std::string_view();
}

}  // namespace tessarel::platform
