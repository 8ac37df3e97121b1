#include "platform/windows/windows_file_errors.h"

#include <windows.h>

#include <array>
#include <cerrno>

namespace tessarel::platform {
namespace {

struct Win32Row {
  DWORD code;
  int error;
};

// EBADF is the failure with no number of its own (51): a call that failed without saying why, and
// the DOS codes for requests the system could not make sense of.
constexpr std::array<Win32Row, 35> kErrnoByWin32Error = {{
    {ERROR_SUCCESS, EBADF},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_BAD_FORMAT, EBADF},
    {ERROR_INVALID_ACCESS, EBADF},
    {ERROR_INVALID_DATA, EBADF},
    {ERROR_BAD_COMMAND, EBADF},
    {ERROR_BAD_LENGTH, EBADF},
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_NO_MORE_FILES, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOTDIR},
    {ERROR_BAD_PATHNAME, ENOTDIR},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_SHARING_VIOLATION, ETXTBSY},
    {ERROR_LOCK_VIOLATION, ETXTBSY},
    {ERROR_CRC, EIO},
    {ERROR_SEEK, EIO},
    {ERROR_NOT_DOS_DISK, EIO},
    {ERROR_SECTOR_NOT_FOUND, EIO},
    {ERROR_WRITE_FAULT, EIO},
    {ERROR_READ_FAULT, EIO},
    {ERROR_IO_DEVICE, EIO},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_FILE_TOO_LARGE, EFBIG},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    {ERROR_NOT_SAME_DEVICE, EXDEV},
}};

}  // namespace

int errno_for_win32_error(std::uint32_t code) noexcept {
  for (const Win32Row& row : kErrnoByWin32Error) {
    if (row.code == code) return row.error;
  }
  return EINVAL;
}

}  // namespace tessarel::platform
