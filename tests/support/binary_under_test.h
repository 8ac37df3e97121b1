#pragma once

namespace tessarel::testing {

// Whether the end-to-end tests run the Windows build (tessarel.exe under wine, tests/wine) in
// place of the Linux one. A test of what Windows has no counterpart for skips itself there and
// says why, so that the lane runs every test and a flaky one shows.
inline constexpr bool kWindowsBinary = TESSAREL_WINDOWS_BINARY != 0;

}  // namespace tessarel::testing

// Skips the rest of a test when the binary is the Windows build, giving the reason.
#define TESSAREL_SKIP_ON_WINDOWS(reason) \
  if (::tessarel::testing::kWindowsBinary) GTEST_SKIP() << (reason)
