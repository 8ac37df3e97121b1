#include "platform/windows/windows_file_system.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>
#include <string_view>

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

// What a system handle names. A console is a terminal only when asked for: status() tells of a
// path, where a terminal counts as other.
Result<HandleInfo> info_of(HANDLE system, bool consoles_are_terminals) {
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
    // Windows keeps no permission bits, owner or group that a new file could be given: its
    // rights come from its directory. Read-only is the one bit there is.
    info.permissions = (file.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    info.links = file.nNumberOfLinks;
  } else if (type == FILE_TYPE_CHAR) {
    DWORD mode = 0;
    info.kind = consoles_are_terminals && ::GetConsoleMode(system, &mode) != 0 ? FileKind::terminal
                                                                               : FileKind::other;
  } else if (type == FILE_TYPE_PIPE) {
    info.kind = FileKind::stream;
  } else if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) {
    return {.error = last_error()};
  }
  return {.value = info};
}

// The directory part of a path with its closing separator, or empty for a name in the current
// directory.
std::string_view directory_part(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? std::string_view() : path.substr(0, separator + 1);
}

// ".HELLO1.RIP.new-PID-N" beside HELLO1.RIP, saying whose it is.
std::string temporary_name(std::string_view beside, unsigned number) {
  const std::string_view directory = directory_part(beside);
  std::string name(directory);
  name += '.';
  name += beside.substr(directory.size());
  name += ".new-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(number);
  return name;
}

// The path made absolute against the current directory; the path itself when that fails.
std::wstring full_path(const std::wstring& path) {
  const DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) return path;
  std::wstring full(length, L'\0');
  const DWORD written = ::GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return path;
  full.resize(written);
  return full;
}

// The path with its last component as the directory holds it, in its own letter case; the path
// itself when it names nothing.
std::wstring name_on_disk(const std::wstring& path) {
  WIN32_FIND_DATAW entry{};
  HANDLE search = ::FindFirstFileW(path.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return path;
  ::FindClose(search);
  const std::size_t separator = path.find_last_of(L"/\\");
  const std::size_t start = separator == std::wstring::npos ? 0 : separator + 1;
  return path.substr(0, start) + entry.cFileName;
}

// How many names are tried before giving up when each one is taken.
constexpr unsigned kNameAttempts = 100;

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

Handle WindowsFileSystem::keep(HANDLE handle) {
  const auto free_slot = std::find(handles_.begin(), handles_.end(), nullptr);
  if (free_slot != handles_.end()) {
    *free_slot = handle;
    return static_cast<Handle>(free_slot - handles_.begin());
  }
  try {
    handles_.push_back(handle);
  } catch (...) {
    ::CloseHandle(handle);
    throw;
  }
  return static_cast<Handle>(handles_.size() - 1);
}

Result<Handle> WindowsFileSystem::open(const std::string& path, Access access) {
  const DWORD desired = access == Access::read ? GENERIC_READ : GENERIC_WRITE;
  HANDLE handle = ::CreateFileW(to_wide(path).c_str(), desired, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {.error = last_error()};
  return {.value = keep(handle)};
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
  return info_of(system, /*consoles_are_terminals=*/true);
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
  // Write after write until every byte is taken, a write takes none or one fails.
  std::size_t written = 0;
  while (written < bytes.size()) {
    DWORD count = 0;
    if (::WriteFile(system, bytes.data() + written, clamped(bytes.size() - written), &count,
                    nullptr) == 0) {
      return {.value = written, .error = last_error()};
    }
    if (count == 0) break;
    written += count;
  }
  return {.value = written};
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

Result<HandleInfo> WindowsFileSystem::status(const std::string& path) {
  // Opened for its attributes only, directories included; links are followed, as opens follow
  // them.
  HANDLE handle = ::CreateFileW(to_wide(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {.error = last_error()};
  auto info = info_of(handle, /*consoles_are_terminals=*/false);
  ::CloseHandle(handle);
  return info;
}

Result<std::string> WindowsFileSystem::follow_links(const std::string& path) {
  // A symbolic link is written through, not replaced: the rename goes to the file it leads to.
  const std::wstring wide = to_wide(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return {.value = path};
  }
  HANDLE handle = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // A link that leads nowhere is where the path leads.
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {.value = path};
    return {.error = errno_for_win32_error(error)};
  }
  std::wstring target(MAX_PATH, L'\0');
  DWORD length =
      ::GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()), 0);
  if (length >= target.size()) {
    target.resize(length);
    length =
        ::GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()), 0);
  }
  const int error = length == 0 ? last_error() : 0;
  ::CloseHandle(handle);
  if (error != 0) return {.error = error};
  target.resize(length);
  // The system's own form \\?\C:\... is an ordinary path behind its prefix.
  if (target.starts_with(L"\\\\?\\")) target.erase(0, 4);
  return {.value = to_utf8(target)};
}

Result<Temporary> WindowsFileSystem::create_temporary(const std::string& beside) {
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = temporary_name(beside, ++temporaries_named_);
    const std::wstring wide = to_wide(name);
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      return {.error = errno_for_win32_error(error)};
    }
    try {
      temporary_name_.set(full_path(wide));
      return {.value = {.handle = keep(handle), .path = name}};
    } catch (...) {
      temporary_name_.remove();
      throw;
    }
  }
  return {.error = EEXIST};
}

// A new file's rights come from its directory on Windows; there are no permission bits, owner or
// group to give it.
int WindowsFileSystem::take_attributes(Handle handle, const std::string& /*old*/,
                                       const HandleInfo& /*from*/) {
  return system_handle(handle) == nullptr ? EBADF : 0;
}

int WindowsFileSystem::take_new_file_permissions(Handle handle, const std::string& /*beside*/) {
  return system_handle(handle) == nullptr ? EBADF : 0;
}

int WindowsFileSystem::sync(Handle handle) {
  HANDLE system = system_handle(handle);
  if (system == nullptr) return EBADF;
  return ::FlushFileBuffers(system) != 0 ? 0 : last_error();
}

// Every temporary has a name from the start: there is nothing to link.
Result<std::string> WindowsFileSystem::link_temporary(Handle /*handle*/,
                                                      const std::string& /*beside*/) {
  return {.error = EINVAL};
}

int WindowsFileSystem::rename(const std::string& from, const std::string& to) {
  // Full paths: not every ReplaceFileW finds a relative name. The target keeps the letter case
  // its name has on the disk, whatever case it was asked for in.
  const std::wstring source = full_path(to_wide(from));
  const std::wstring target = name_on_disk(full_path(to_wide(to)));
  // ReplaceFileW puts the file in the old one's place keeping the old one's attributes and
  // access rights, and works while another process reads the old one with deleting shared;
  // MoveFileExW, for a target that does not exist, replaces in one step too.
  if (::ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr) == 0) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return errno_for_win32_error(error);
    if (::MoveFileExW(source.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
      return last_error();
    }
  }
  if (temporary_name_.holds(source)) temporary_name_.clear();
  return 0;
}

int WindowsFileSystem::remove(const std::string& path) {
  const std::wstring wide = to_wide(path);
  if (::DeleteFileW(wide.c_str()) == 0) return last_error();
  if (temporary_name_.holds(full_path(wide))) temporary_name_.clear();
  return 0;
}

}  // namespace tessarel::platform
