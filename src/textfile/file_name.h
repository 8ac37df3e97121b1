#pragma once

#include <string>
#include <string_view>

namespace tessarel::textfile {

inline constexpr std::size_t kMaxFileNameLength = 255;

// Checks a name handed to open and returns it as the platform is to see it: cut to 255 bytes and
// ended at its first 0 byte. Letter case is judged on the upper-cased name: an empty name or one
// holding "*" or "?" raises 64; the case of the letters that reach the platform is settled when
// the name is resolved against the directories that exist.
std::string prepare_file_name(std::string_view name);

// True when the name begins with one of the eleven device names ("NULL:", "COM1:", ...), which no
// shared open can reach. Compared ignoring letter case, as open upper-cases the name.
bool names_device(std::string_view name) noexcept;

char to_upper_ascii(char byte) noexcept;
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) noexcept;

}  // namespace tessarel::textfile
