#pragma once

namespace tessarel::errors {

// Run-time error numbers, named where they are raised.
inline constexpr int kIllegalFunctionCall = 5;  // a value outside its range
inline constexpr int kOutOfMemory = 7;
inline constexpr int kOutOfStringSlots = 14;
inline constexpr int kStringTooLong = 15;
inline constexpr int kPrinterOutOfPaper = 27;
inline constexpr int kFileError = 51;
inline constexpr int kChannelNotOpen = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kChannelAlreadyOpen = 55;
inline constexpr int kDeviceError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;  // write-protected medium, sharing or lock conflict
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kRenameAcrossDisks = 74;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
inline constexpr int kInternalError = 241;

}  // namespace tessarel::errors
