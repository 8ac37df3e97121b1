#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/terminal.h"

namespace tessarel::view {

// The length of the header tessarel writes in front of a display file's lines (its five lines
// with their line ends, the title between the title button's <> marks), when `data` begins with
// it; nothing otherwise.
std::optional<std::size_t> tessarel_header_length(std::string_view data);

// Sends a RIP file to the terminal. When it is one of tessarel's, the display file's lines (each
// ending in CR LF behind the header; display line 1 is the first) are followed through the text
// window, and the result says, one sentence each, what the window does to the art: text cut at
// its right edge, rows that scroll out of it before the end, and line feeds without a carriage
// return that set the text off in a staircase, each naming a display line. Empty for any other
// file, and for art the window shows as it is.
std::vector<std::string> receive_with_warnings(Terminal& terminal, std::string_view data);

}  // namespace tessarel::view
