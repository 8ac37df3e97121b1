#pragma once

#include <string_view>

namespace tessarel::errors {

// A run-time error number in a few words ("no such file", "disk full"), for the line that
// explains a report in a log, where there is no screen to look the number up from.
[[nodiscard]] std::string_view error_in_words(int number) noexcept;

// What failed, in words: those of the platform's failure `cause` (an errno value; 0 for none)
// where its number's words would say something else ("no space left on the device" for a 75),
// otherwise the number's.
[[nodiscard]] std::string_view failure_in_words(int number, int cause) noexcept;

}  // namespace tessarel::errors
