#pragma once

namespace tessarel::errors {

// Run-time error numbers, named where they are raised. docs/errors.tsv documents those a run can
// report; 5, 52 and 55 guard the console's and the channel list's own contracts, which the driver
// always keeps, so no run reports them.
inline constexpr int kIllegalFunctionCall = 5;  // a value outside its range
inline constexpr int kOutOfMemory = 7;
inline constexpr int kOutOfStringSlots = 14;
inline constexpr int kStringTooLong = 15;
inline constexpr int kFileError = 51;  // a failure with no number of its own: a bad handle
inline constexpr int kChannelNotOpen = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;  // a device name, or a channel used against its mode
inline constexpr int kChannelAlreadyOpen = 55;
inline constexpr int kDeviceError = 57;  // a device or pipe took no more bytes
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPermissionDenied = 70;  // read-only medium, a busy file, the display file
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;

}  // namespace tessarel::errors
