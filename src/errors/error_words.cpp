#include "errors/error_words.h"

#include <array>
#include <cerrno>

#include "errors/error_numbers.h"

namespace tessarel::errors {
namespace {

struct Words {
  int number;
  std::string_view words;
};

// Every number the run-time errors use, as docs/errors.tsv explains them at length.
constexpr std::array<Words, 18> kWords = {{
    {kIllegalFunctionCall, "a value out of range"},
    {kOutOfMemory, "out of memory"},
    {kOutOfStringSlots, "too many strings at once"},
    {kStringTooLong, "more than 32750 bytes"},
    {kFileError, "a failure the system gave no number for"},
    {kChannelNotOpen, "not open"},
    {kFileNotFound, "no such file"},
    {kBadFileMode, "names a device"},
    {kChannelAlreadyOpen, "already open"},
    {kDeviceError, "the device or pipe took no more bytes"},
    {kDiskFull, "disk full"},
    {kInputPastEnd, "no line left"},
    {kBadFileName, "empty, or holds * or ?"},
    {kTooManyFiles, "too many open files"},
    {kPermissionDenied, "read-only, busy, or the display file itself"},
    {kDiskMediaError, "input/output error"},
    {kPathFileAccessError, "access denied"},
    {kPathNotFound, "no such directory"},
}};

// The platform's failures whose number says something else: each falls to a number that stands
// for a wider kind (most to 75, access denied).
constexpr std::array kCauseWords = {
    Words{ENOSPC, "no space left on the device"},
    Words{EXDEV, "not on the same file system"},
    Words{EOPNOTSUPP, "not supported by the file system"},
    Words{ENAMETOOLONG, "file name too long"},
    Words{ELOOP, "too many levels of symbolic links"},
    Words{EROFS, "read-only file system"},
    Words{EPERM, "not permitted"},
    Words{ENXIO, "a socket or a missing device, no file"},
    Words{EFBIG, "file too large"},
    Words{EINVAL, "not possible with this file"},
};

}  // namespace

std::string_view error_in_words(int number) noexcept {
  for (const Words& row : kWords) {
    if (row.number == number) return row.words;
  }
  return "failed";
}

std::string_view failure_in_words(int number, int cause) noexcept {
  for (const Words& row : kCauseWords) {
    if (cause != 0 && row.number == cause) return row.words;
  }
  return error_in_words(number);
}

}  // namespace tessarel::errors
