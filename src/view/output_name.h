#pragma once

#include <filesystem>

namespace tessarel::view {

// The picture's name for a RIP file: its file name up to the first '.', with ".PNG", in the RIP
// file's directory. As with tessarel's RIP files, a picture that exists already in any letter
// case is rewritten under its own name (the first such entry in byte order); a new one gets its
// file name in capitals.
std::filesystem::path default_picture_path(const std::filesystem::path& rip_file);

}  // namespace tessarel::view
