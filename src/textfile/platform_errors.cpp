#include "textfile/platform_errors.h"

#include <array>
#include <cerrno>

#include "errors/run_time_error.h"

namespace tessarel::textfile {
namespace {

using namespace tessarel::errors;

// Indexed by extended error code, 0 to 33; every higher code is access denied's cousin, 75.
constexpr std::array<int, 34> kRunTimeErrorByCode = {
    kFileError,            // 0 no error reported
    kPathFileAccessError,  // 1 invalid function
    kFileNotFound,         // 2 file not found
    kPathNotFound,         // 3 path not found
    kTooManyFiles,         // 4 too many open files
    kPathFileAccessError,  // 5 access denied
    kFileError,            // 6 invalid handle
    kInternalError,        // 7 memory control blocks destroyed
    kOutOfMemory,          // 8 insufficient memory
    kInternalError,        // 9 invalid memory block address
    kInternalError,        // 10 invalid environment
    kFileError,            // 11 invalid format
    kFileError,            // 12 invalid access code
    kFileError,            // 13 invalid data
    kDeviceUnavailable,    // 14 reserved
    kDeviceUnavailable,    // 15 invalid drive
    kPathFileAccessError,  // 16 attempt to remove the current directory
    kRenameAcrossDisks,    // 17 not the same device
    kFileNotFound,         // 18 no more files
    kPermissionDenied,     // 19 disk write-protected
    kDeviceUnavailable,    // 20 unit not recognised
    kDiskNotReady,         // 21 drive not ready
    kFileError,            // 22 command not recognised
    kDiskMediaError,       // 23 data error (CRC)
    kFileError,            // 24 bad request structure length
    kDiskMediaError,       // 25 seek error
    kDiskMediaError,       // 26 media type not recognised
    kDiskMediaError,       // 27 sector not found
    kPrinterOutOfPaper,    // 28 printer out of paper
    kDiskMediaError,       // 29 write fault
    kDiskMediaError,       // 30 read fault
    kDeviceError,          // 31 general failure
    kPermissionDenied,     // 32 sharing violation
    kPermissionDenied,     // 33 lock violation
};

}  // namespace

int run_time_error_for_code(int code) noexcept {
  if (code < 0 || code >= static_cast<int>(kRunTimeErrorByCode.size())) {
    return kPathFileAccessError;
  }
  return kRunTimeErrorByCode[static_cast<std::size_t>(code)];
}

PlatformCondition condition_for_errno(int error) noexcept {
  switch (error) {
    case 0:
      return PlatformCondition::none;
    case ENOENT:
      return PlatformCondition::file_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return PlatformCondition::path_not_found;
    case EMFILE:
    case ENFILE:
      return PlatformCondition::too_many_open_files;
    case EACCES:
    case EPERM:
    case EISDIR:
      return PlatformCondition::access_denied;
    case EBADF:
      return PlatformCondition::invalid_handle;
    case ENOMEM:
      return PlatformCondition::insufficient_memory;
    case EROFS:
      return PlatformCondition::write_protected;
    case ETXTBSY:
      return PlatformCondition::sharing_violation;
    case EIO:
      return PlatformCondition::read_fault;
    default:
      return PlatformCondition::access_denied;
  }
}

void raise_condition(PlatformCondition condition) {
  throw RunTimeError(run_time_error_for_code(static_cast<int>(condition)));
}

void raise_platform_error(int error) { raise_condition(condition_for_errno(error)); }

void raise_short_write(bool character_device) {
  throw RunTimeError(character_device ? kDeviceError : kDiskFull);
}

void raise_write_error(int error, bool character_device) {
  if (error == ENOSPC || error == EDQUOT || error == EFBIG) raise_short_write(character_device);
  raise_platform_error(error);
}

}  // namespace tessarel::textfile
