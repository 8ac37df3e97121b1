#pragma once

#include <string_view>

namespace tessarel::platform {

// The characters that end a directory's name in a path: '/' everywhere, and on Windows its own
// '\' as well.
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "/\\";
#else
inline constexpr std::string_view kPathSeparators = "/";
#endif

}  // namespace tessarel::platform
