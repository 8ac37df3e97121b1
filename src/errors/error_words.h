#pragma once

#include <string_view>

namespace tessarel::errors {

// A run-time error number in a few words ("no such file", "disk full"), for the line that
// explains a report in a log, where there is no screen to look the number up from.
[[nodiscard]] std::string_view error_in_words(int number) noexcept;

}  // namespace tessarel::errors
