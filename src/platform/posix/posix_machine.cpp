#include "platform/posix/posix_machine.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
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

// The kernel's version as its vDSO records it, in the note named "Linux" that the kernel puts
// there at build time: (major << 16) + (minor << 8) + patch level. The vDSO is mapped into every
// process, so this costs no system call; nothing when the process has none or it holds no note.
std::optional<PlatformVersion> vdso_version() {
  const auto address = ::getauxval(AT_SYSINFO_EHDR);
  if (address == 0) {
    return std::nullopt;
  }
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the system tells the vDSO's address as a number
  const auto* const image = reinterpret_cast<const unsigned char*>(address);
  ElfW(Ehdr) header{};
  std::memcpy(&header, image, sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_phentsize != sizeof(ElfW(Phdr))) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment{};
    std::memcpy(&segment, image + header.e_phoff + (i * sizeof segment), sizeof segment);
    if (segment.p_type != PT_NOTE) {
      continue;
    }
    // A note segment is mapped where its file offset says, in the vDSO's one mapping.
    const unsigned char* at = image + segment.p_offset;
    const unsigned char* const end = at + segment.p_filesz;
    const auto aligned = [](std::size_t length) { return (length + 3) & ~std::size_t{3}; };
    while (at + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note{};
      std::memcpy(&note, at, sizeof note);
      const unsigned char* const name = at + sizeof note;
      const unsigned char* const description = name + aligned(note.n_namesz);
      if (description + aligned(note.n_descsz) > end) {
        break;
      }
      if (note.n_namesz == 6 && std::memcmp(name, "Linux", 6) == 0 && note.n_type == 0 &&
          note.n_descsz == 4) {
        std::uint32_t code = 0;
        std::memcpy(&code, description, sizeof code);
        return PlatformVersion{static_cast<int>(code >> 16), static_cast<int>((code >> 8) & 0xFF)};
      }
      at = description + aligned(note.n_descsz);
    }
  }
  return std::nullopt;
}

}  // namespace

PlatformVersion PosixMachine::version() {
  if (const auto recorded = vdso_version()) {
    return *recorded;
  }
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
  // Without a limit there is no room to count: what is in use is read only under one.
  const std::uint64_t address_limit = soft_limit(RLIMIT_AS);
  const std::uint64_t data_limit = soft_limit(RLIMIT_DATA);
  if (address_limit == kUnlimited && data_limit == kUnlimited) {
    return kUnlimited;
  }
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
  return std::min(room(address_limit, size_pages * page_size),
                  room(data_limit, data_pages * page_size));
}

}  // namespace tessarel::platform
