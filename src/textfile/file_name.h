#pragma once

#include <string>
#include <string_view>

namespace tessarel::textfile {

// Checks a name handed to open and returns it as the platform is to see it: whole, ended at its
// first 0 byte, never cut to another file's name (a name too long for the platform is its
// failure at the open). An empty name or one holding "*" or "?" anywhere raises 64; the case of
// the letters that reach the platform is settled when the name is resolved against the
// directories that exist.
std::string prepare_file_name(std::string_view name);

// True when the name begins with one of the eleven device names ("NULL:", "COM1:", ...), which no
// shared open can reach. Compared ignoring letter case, as open upper-cases the name.
bool names_device(std::string_view name) noexcept;

char to_upper_ascii(char byte) noexcept;
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) noexcept;

}  // namespace tessarel::textfile
