#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "view/graphics.h"

namespace tessarel::view {

// An icon file (.ICN) as the BGI image functions save a 16-colour EGA picture: the width less
// one and the height less one (16-bit little-endian words), then each row as four bit planes of
// (width + 7) / 8 bytes, the leftmost pixel in a byte's top bit, the planes in the order of the
// colour bits 8 (intensity), 4 (red), 2 (green), 1 (blue). Nothing (and `reason`) when the bytes
// are cut short or the picture is larger than the screen.
std::optional<Image> parse_icon(std::string_view bytes, std::string& reason);

// The icon's file name as a scene names it: NAME, or NAME.ICN when it has no extension.
std::string icon_file_name(std::string_view name);

}  // namespace tessarel::view
