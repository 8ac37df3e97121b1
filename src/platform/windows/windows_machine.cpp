#include "platform/windows/windows_machine.h"

#include <windows.h>

#include <algorithm>

namespace tessarel::platform {
namespace {

using GetVersionCall = LONG(WINAPI*)(OSVERSIONINFOW*);

}  // namespace

PlatformVersion WindowsMachine::version() {
  // GetVersionEx reports 6.2 to every program that does not declare a newer system in a
  // manifest; ntdll's RtlGetVersion tells the truth.
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  FARPROC address = ntdll != nullptr ? ::GetProcAddress(ntdll, "RtlGetVersion") : nullptr;
  if (address == nullptr) return {};
  auto get_version = reinterpret_cast<GetVersionCall>(reinterpret_cast<void*>(address));
  if (get_version(&info) != 0) return {};
  return {static_cast<int>(info.dwMajorVersion), static_cast<int>(info.dwMinorVersion)};
}

// 64-bit Windows runs on no processor narrower than 32 bits.
ProcessorClass WindowsMachine::processor_class() { return ProcessorClass::thirty_two_bit; }

std::uint64_t WindowsMachine::memory_obtainable() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  if (::GlobalMemoryStatusEx(&status) == 0) return 0;
  // What the system can still commit, and the process's own free address space.
  return std::min(status.ullAvailPageFile, status.ullAvailVirtual);
}

}  // namespace tessarel::platform
