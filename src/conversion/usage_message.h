#pragma once

#include <string_view>

namespace tessarel::conversion {

inline constexpr std::string_view kUsageLine1 =
    "YOU NEED TO SPECIFY A FILENAME TO CONVERT ON THE COMMAND LINE!";
inline constexpr std::string_view kUsageLine2 = "FOR EXAMPLE...TESSAREL HELLO1.BBS";
inline constexpr int kUsageForeground = 14;  // yellow
inline constexpr int kUsageBackground = 0;   // black

}  // namespace tessarel::conversion
