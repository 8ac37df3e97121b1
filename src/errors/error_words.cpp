#include "errors/error_words.h"

#include <array>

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

}  // namespace

std::string_view error_in_words(int number) noexcept {
  for (const Words& row : kWords) {
    if (row.number == number) return row.words;
  }
  return "failed";
}

}  // namespace tessarel::errors
