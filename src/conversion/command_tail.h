#pragma once

#include <span>
#include <string>
#include <string_view>

#include "strings/string_space.h"

namespace tessarel::conversion {

// The text that followed the program's name on its command line. Linux passes the arguments
// apart, so they are joined again by single blanks.
std::string join_arguments(std::span<const char* const> arguments);

// How many of the arguments the command tail is made of: all but the leading ones that hold
// nothing but spaces.
std::size_t arguments_in_tail(std::span<const char* const> arguments) noexcept;

// The command line text without its leading spaces. Only the space is skipped; tabs, letter case
// and trailing blanks stay as they were typed.
std::string_view without_leading_spaces(std::string_view command_line) noexcept;

// The command tail as a new value: the command line without its leading spaces.
strings::StringValue command_tail(strings::StringSpace& space, std::string_view command_line);

// The text before the first occurrence of the delimiter in its last path component (the bytes
// after its last "/", on Windows its last "/" or "\"), or the whole text when that component
// has none. A "." in a directory name therefore never ends the base name, and the RIP file lands
// beside the display file. Both operands are consumed; the text itself is passed on when nothing
// is cut from it.
strings::StringValue extract_before(strings::StringSpace& space, strings::StringValue text,
                                    const strings::StringValue& delimiter);

}  // namespace tessarel::conversion
