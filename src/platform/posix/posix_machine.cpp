#include "platform/posix/posix_machine.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string_view>

#include "platform/posix/posix_calls.h"

namespace tessarel::platform {
namespace {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

// Reads a leading decimal number and moves past it and one separator after it, if any; 0 when
// the text does not begin with a number.
template <typename Number>
Number take_number(std::string_view& text, char separator) {
  Number value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) {
    return 0;
  }
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  if (text.starts_with(separator)) {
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
  version.major = take_number<int>(release, '.');
  version.minor = take_number<int>(release, '.');
  return version;
}

// Linux runs on no processor narrower than 32 bits.
ProcessorClass PosixMachine::processor_class() { return ProcessorClass::thirty_two_bit; }

std::uint64_t PosixMachine::memory_obtainable() {
  // The address space and the data mappings in use, in pages: the first and sixth fields. Read
  // into a buffer of its own: this is asked before the process knows that it has memory to spare.
  std::array<char, 256> buffer{};
  std::size_t filled = 0;
  const int fd =
      retry_on_interrupt([] { return ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC); });
  if (fd >= 0) {
    ssize_t count = 0;
    while (filled < buffer.size() && (count = retry_on_interrupt([&] {
                                        return ::read(fd, buffer.data() + filled,
                                                      buffer.size() - filled);
                                      })) > 0) {
      filled += static_cast<std::size_t>(count);
    }
    static_cast<void>(close_result(::close(fd)));
  }
  std::string_view fields(buffer.data(), filled);
  std::uint64_t size_pages = 0;
  std::uint64_t data_pages = 0;
  for (int field = 1; field <= 6; ++field) {
    const auto value = take_number<std::uint64_t>(fields, ' ');
    if (field == 1) size_pages = value;
    if (field == 6) data_pages = value;
  }
  const long page = ::sysconf(_SC_PAGESIZE);
  const std::uint64_t page_size = page > 0 ? static_cast<std::uint64_t>(page) : 4096;
  return std::min(room(soft_limit(RLIMIT_AS), size_pages * page_size),
                  room(soft_limit(RLIMIT_DATA), data_pages * page_size));
}

}  // namespace tessarel::platform
