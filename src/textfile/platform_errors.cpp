#include "textfile/platform_errors.h"

#include <array>
#include <cerrno>

#include "errors/run_time_error.h"
#include "platform/file_conventions.h"

namespace tessarel::textfile {
namespace {

using namespace tessarel::errors;

struct ErrnoRow {
  int error;
  int number;
};

// The failures the file services report, each with the run-time error it becomes. Full disks
// are a write's matter (raise_write_error); everything not named here falls to 75.
constexpr std::array<ErrnoRow, 15> kRunTimeErrorByErrno = {{
    {ENOENT, kFileNotFound},
    {ENOTDIR, kPathNotFound},
    {ENAMETOOLONG, kPathNotFound},
    {ELOOP, kPathNotFound},
    {EMFILE, kTooManyFiles},
    {ENFILE, kTooManyFiles},
    {EACCES, kPathFileAccessError},
    {EPERM, kPathFileAccessError},
    {EISDIR, kPathFileAccessError},
    {EBADF, kFileError},
    {ENOMEM, kOutOfMemory},
    {EROFS, kPermissionDenied},
    {ETXTBSY, kPermissionDenied},
    {EIO, kDiskMediaError},
    {EPIPE, kDeviceError},  // a pipe whose reader has gone
}};

}  // namespace

int run_time_error_for_errno(int error) noexcept {
  for (const ErrnoRow& row : kRunTimeErrorByErrno) {
    if (row.error == error) return row.number;
  }
  return kPathFileAccessError;
}

void raise_platform_error(int error) { throw RunTimeError(run_time_error_for_errno(error), error); }

void raise_short_write(bool character_device) {
  throw RunTimeError(character_device ? kDeviceError : kDiskFull);
}

void raise_write_error(int error, bool character_device) {
  if (platform::means_disk_full(error)) raise_short_write(character_device);
  raise_platform_error(error);
}

}  // namespace tessarel::textfile
