#pragma once

#include <cstdint>
#include <exception>

namespace tessarel {

// A failure of any operation: the run-time error number (1 to 255) and the location number of the
// driver or usage-message call that was running. The operation that fails throws it with its
// number; the call site it escapes through stamps the location; the top of the program turns it
// into the report on the screen.
class RunTimeError : public std::exception {
 public:
  explicit RunTimeError(int number) noexcept : number_(number) {}

  [[nodiscard]] int number() const noexcept { return number_; }
  [[nodiscard]] std::uint32_t location() const noexcept { return location_; }

  // The innermost call site wins: an error keeps the first location stamped on it.
  void stamp(std::uint32_t location) noexcept {
    if (location_ == 0) {
      location_ = location;
    }
  }

  [[nodiscard]] const char* what() const noexcept override { return "run-time error"; }

 private:
  int number_;
  std::uint32_t location_ = 0;
};

// Run-time error numbers, named where they are raised.
namespace errors {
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
}  // namespace errors

}  // namespace tessarel
