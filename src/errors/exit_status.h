#pragma once

namespace tessarel {

// How a run ended, as the parent process sees it. After a run-time error report the status is the
// error number itself (1 to 255), so that scripts can tell failures apart.
inline constexpr int kConverted = 0;
inline constexpr int kOptionAnswered = 0;  // --help or --version
inline constexpr int kStartUpFailed = 1;
inline constexpr int kAnswerNotWritten = 1;  // the answer to --help or --version
inline constexpr int kUsageShown = 2;
inline constexpr int kSettingRefused = 2;  // TESSAREL_COLUMNS holds no column count
inline constexpr int kBreakRequested = 130;

}  // namespace tessarel
