#include "platform/posix_machine.h"

#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <string_view>

namespace tessarel::platform {
namespace {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

// Reads a leading decimal number and moves past it and one following '.', if any.
int take_number(std::string_view& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) {
    return 0;
  }
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  if (text.starts_with('.')) {
    text.remove_prefix(1);
  }
  return value;
}

std::uint64_t soft_limit(int resource) {
  rlimit limit{};
  if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return kUnlimited;
  }
  return limit.rlim_cur;
}

// The room left under a limit, given what is in use already.
std::uint64_t room(std::uint64_t limit, std::uint64_t in_use) {
  if (limit == kUnlimited) {
    return kUnlimited;
  }
  return limit > in_use ? limit - in_use : 0;
}

}  // namespace

PlatformVersion PosixMachine::version() {
  utsname names{};
  if (::uname(&names) != 0) {
    return {};
  }
  std::string_view release = names.release;  // "6.1.0-18-amd64"
  PlatformVersion version;
  version.major = take_number(release);
  version.minor = take_number(release);
  return version;
}

// Linux runs on no processor narrower than 32 bits.
ProcessorClass PosixMachine::processor_class() { return ProcessorClass::thirty_two_bit; }

std::uint64_t PosixMachine::memory_obtainable() {
  // The address space and the data mappings in use, in pages: the first and sixth fields.
  std::uint64_t size_pages = 0;
  std::uint64_t data_pages = 0;
  {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t skipped = 0;
    statm >> size_pages >> skipped >> skipped >> skipped >> skipped >> data_pages;
  }
  const long page = ::sysconf(_SC_PAGESIZE);
  const std::uint64_t page_size = page > 0 ? static_cast<std::uint64_t>(page) : 4096;
  return std::min(room(soft_limit(RLIMIT_AS), size_pages * page_size),
                  room(soft_limit(RLIMIT_DATA), data_pages * page_size));
}

}  // namespace tessarel::platform
