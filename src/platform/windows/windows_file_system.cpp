#include "platform/windows/windows_file_system.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "platform/windows/windows_file_errors.h"
#include "platform/windows/windows_text.h"

namespace tessarel::platform {
namespace {

// Other processes may read, write, rename and delete the file while it is open: deny-none.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int last_error() noexcept { return errno_for_win32_error(::GetLastError()); }

DWORD clamped(std::size_t size) noexcept {
  return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
}

}  // namespace

WindowsFileSystem::~WindowsFileSystem() {
  for (HANDLE handle : handles_) {
    if (handle != nullptr) ::CloseHandle(handle);
  }
}

HANDLE WindowsFileSystem::system_handle(Handle handle) const noexcept {
  if (handle < 0 || static_cast<std::size_t>(handle) >= handles_.size()) return nullptr;
  return handles_[static_cast<std::size_t>(handle)];
}

Result<Handle> WindowsFileSystem::open(const std::string& path, Access access) {
  const DWORD desired = access == Access::read ? GENERIC_READ : GENERIC_WRITE;
  HANDLE handle = ::CreateFileW(to_wide(path).c_str(), desired, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {.error = last_error()};
  const auto free_slot = std::find(handles_.begin(), handles_.end(), nullptr);
  if (free_slot != handles_.end()) {
    *free_slot = handle;
    return {.value = static_cast<Handle>(free_slot - handles_.begin())};
  }
  handles_.push_back(handle);
  return {.value = static_cast<Handle>(handles_.size() - 1)};
}

int WindowsFileSystem::create(const std::string& path) {
  HANDLE handle = ::CreateFileW(to_wide(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return last_error();
  return ::CloseHandle(handle) != 0 ? 0 : last_error();
}

Result<HandleInfo> WindowsFileSystem::describe(Handle handle) {
  HANDLE system = system_handle(handle);
  if (system == nullptr) return {.error = EBADF};
  HandleInfo info;
  const DWORD type = ::GetFileType(system);
  if (type == FILE_TYPE_DISK) {
    BY_HANDLE_FILE_INFORMATION file{};
    if (::GetFileInformationByHandle(system, &file) == 0) return {.error = last_error()};
    info.kind = (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::directory
                                                                        : FileKind::regular;
    // The volume's serial number and the file's index name the file, whatever path reached it.
    info.identity = {file.dwVolumeSerialNumber,
                     (std::uint64_t{file.nFileIndexHigh} << 32) | file.nFileIndexLow};
  } else if (type == FILE_TYPE_CHAR) {
    DWORD mode = 0;
    info.kind = ::GetConsoleMode(system, &mode) != 0 ? FileKind::terminal : FileKind::other;
  } else if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) {
    return {.error = last_error()};
  }
  return {.value = info};
}

Result<std::size_t> WindowsFileSystem::read_at(Handle handle, std::uint64_t offset,
                                               std::span<char> buffer) {
  HANDLE system = system_handle(handle);
  if (system == nullptr) return {.error = EBADF};
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD count = 0;
  if (::ReadFile(system, buffer.data(), clamped(buffer.size()), &count, &at) == 0) {
    // Reading at or past the end is no failure: there is nothing left to read.
    if (::GetLastError() == ERROR_HANDLE_EOF) return {.value = 0};
    return {.error = last_error()};
  }
  return {.value = count};
}

Result<std::size_t> WindowsFileSystem::read(Handle handle, std::span<char> buffer) {
  HANDLE system = system_handle(handle);
  if (system == nullptr) return {.error = EBADF};
  DWORD count = 0;
  if (::ReadFile(system, buffer.data(), clamped(buffer.size()), &count, nullptr) == 0) {
    // A pipe whose writer has gone has reached its end.
    if (::GetLastError() == ERROR_BROKEN_PIPE || ::GetLastError() == ERROR_HANDLE_EOF) {
      return {.value = 0};
    }
    return {.error = last_error()};
  }
  return {.value = count};
}

Result<std::size_t> WindowsFileSystem::write(Handle handle, std::span<const char> bytes) {
  HANDLE system = system_handle(handle);
  if (system == nullptr) return {.error = EBADF};
  DWORD count = 0;
  if (::WriteFile(system, bytes.data(), clamped(bytes.size()), &count, nullptr) == 0) {
    return {.error = last_error()};
  }
  return {.value = count};
}

int WindowsFileSystem::truncate(Handle handle, std::uint64_t length) {
  HANDLE system = system_handle(handle);
  if (system == nullptr) return EBADF;
  // The length is set where the file position stands; the position stays there, which is where
  // the next write goes in both uses: the start of an emptied file, the end of a finished one.
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(length);
  if (::SetFilePointerEx(system, position, nullptr, FILE_BEGIN) == 0) return last_error();
  return ::SetEndOfFile(system) != 0 ? 0 : last_error();
}

int WindowsFileSystem::make_raw(Handle handle) {
  HANDLE system = system_handle(handle);
  if (system == nullptr) return EBADF;
  const DWORD error = raw_consoles_.make_raw(system);
  return error == 0 ? 0 : errno_for_win32_error(error);
}

int WindowsFileSystem::close(Handle handle) {
  HANDLE system = system_handle(handle);
  if (system == nullptr) return EBADF;
  raw_consoles_.restore(system);
  handles_[static_cast<std::size_t>(handle)] = nullptr;
  return ::CloseHandle(system) != 0 ? 0 : last_error();
}

int WindowsFileSystem::probe(const std::string& path) {
  return ::GetFileAttributesW(to_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES ? 0 : last_error();
}

Result<std::vector<std::string>> WindowsFileSystem::list_directory(const std::string& path) {
  std::wstring pattern = to_wide(path);
  if (!pattern.empty() && pattern.back() != L'/' && pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW entry{};
  HANDLE search = ::FindFirstFileW(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    // A directory with no entry at all (a drive's root can be one) lists as empty.
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return {.value = {}};
    return {.error = last_error()};
  }
  std::vector<std::string> names;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(to_utf8(name));
  } while (::FindNextFileW(search, &entry) != 0);
  const DWORD end = ::GetLastError();
  ::FindClose(search);
  if (end != ERROR_NO_MORE_FILES) return {.error = errno_for_win32_error(end)};
  return {.value = std::move(names)};
}

}  // namespace tessarel::platform
