#pragma once

#include <string>
#include <string_view>

namespace tessarel::platform {

// Names are UTF-8 inside the program and UTF-16 at the Windows API. Bytes that are no UTF-8 (a
// CP437 name typed on an old board) become U+FFFD, as the system itself would show them.
[[nodiscard]] std::wstring to_wide(std::string_view utf8);
[[nodiscard]] std::string to_utf8(std::wstring_view wide);

}  // namespace tessarel::platform
