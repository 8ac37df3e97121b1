#include "textfile/file_name.h"

#include <algorithm>
#include <array>

#include "errors/run_time_error.h"

namespace tessarel::textfile {

char to_upper_ascii(char byte) noexcept {
  return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - ('a' - 'A')) : byte;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return to_upper_ascii(x) == to_upper_ascii(y);
         });
}

bool names_device(std::string_view name) noexcept {
  static constexpr std::array<std::string_view, 11> kDevices = {
      "NULL:", "KYBD:", "SCRN:", "CONS:", "LPT1:", "LPT2:",
      "LPT3:", "COM1:", "COM2:", "COM3:", "COM4:"};
  if (name.size() < 5) return false;
  return std::any_of(kDevices.begin(), kDevices.end(), [&](std::string_view device) {
    return equal_ignoring_ascii_case(name.substr(0, 5), device);
  });
}

std::string prepare_file_name(std::string_view name) {
  if (name.empty() || name.find_first_of("*?") != std::string_view::npos) {
    throw RunTimeError(errors::kBadFileName);
  }
  return std::string(name.substr(0, name.find('\0')));
}

}  // namespace tessarel::textfile
