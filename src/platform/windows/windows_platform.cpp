#include "platform/windows/windows_platform.h"

#include <shellapi.h>
#include <windows.h>

#include "platform/windows/windows_text.h"

namespace tessarel::platform {

std::vector<std::string> WindowsPlatform::environment() {
  std::vector<std::string> entries;
  wchar_t* const block = ::GetEnvironmentStringsW();
  if (block == nullptr) return entries;
  // NAME=value entries one after another, each ended by a 0, the whole ended by an empty one.
  for (const wchar_t* entry = block; *entry != L'\0';) {
    const std::wstring_view text = entry;
    entries.push_back(to_utf8(text));
    entry += text.size() + 1;
  }
  ::FreeEnvironmentStringsW(block);
  return entries;
}

std::unique_ptr<Platform> default_platform() { return std::make_unique<WindowsPlatform>(); }

std::vector<std::string> command_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** const words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words == nullptr) return {argv + (argc > 0 ? 1 : 0), argv + argc};
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(to_utf8(words[i]));
  ::LocalFree(static_cast<HLOCAL>(words));
  return arguments;
}

}  // namespace tessarel::platform
