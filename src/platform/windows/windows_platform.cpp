#include "platform/windows/windows_platform.h"

#include <shellapi.h>
#include <windows.h>

#include <array>
#include <cstdlib>

namespace tessarel::platform {

std::span<const char* const> WindowsPlatform::environment() {
  // The C runtime's copy, in the ANSI code page: the names looked up are ASCII.
  std::size_t count = 0;
  while (_environ != nullptr && _environ[count] != nullptr) ++count;
  return {_environ, count};
}

Platform& default_platform() {
  static WindowsPlatform platform;
  return platform;
}

namespace {

// Room for the longest command line Windows takes (32767 UTF-16 units, at most 3 bytes each in
// UTF-8) with a 0 after each argument, and for as many arguments as it can hold.
std::array<char, 3 * 32768 + 16384> argument_bytes;
std::array<const char*, 16384> argument_starts;

}  // namespace

std::span<const char* const> command_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** const words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words == nullptr) {
    const std::span<const char* const> given(argv, static_cast<std::size_t>(argc));
    return given.empty() ? given : given.subspan(1);
  }
  // The first is the program's name.
  std::size_t used = 0;
  std::size_t arguments = 0;
  for (int i = 1; i < count && arguments < argument_starts.size(); ++i) {
    const int room = static_cast<int>(argument_bytes.size() - used);
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, words[i], -1, &argument_bytes[used], room,
                                             nullptr, nullptr);
    if (length <= 0) break;  // no room left: the arguments that fitted are all there are
    argument_starts[arguments++] = &argument_bytes[used];
    used += static_cast<std::size_t>(length);
  }
  ::LocalFree(static_cast<HLOCAL>(words));
  return {argument_starts.data(), arguments};
}

}  // namespace tessarel::platform
