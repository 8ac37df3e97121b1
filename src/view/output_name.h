#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tessarel::view {

// The picture's file name for a file named `file_name` (no directory), in capitals: a RIP file
// (a name ending in ".RIP" in any letter case) gives its name up to the first '.' with ".PNG",
// as tessarel names the RIP file after the display file; any other file, a display file given
// instead of its RIP file, gives its whole name with ".PNG", so that ART.ANS does not take the
// picture of ART.RIP.
std::string picture_file_name(std::string_view file_name);

// The path of a file given on the command line, found as tessarel finds its files: each part of
// the path as given when it exists, otherwise a directory entry equal to it ignoring letter case.
// `error` is 0, or the errno value of a lookup that failed (ENOENT when a directory is missing).
struct FoundFile {
  std::string path;
  int error = 0;
};
FoundFile find_file(platform::FileSystem& files, const std::string& name);

// Where a picture named `file_name` goes in `directory`: as with tessarel's RIP files, a file
// that exists already in any letter case is rewritten under its own name (the first such entry
// in byte order); a new one keeps the name in capitals.
std::filesystem::path picture_in(platform::FileSystem& files,
                                 const std::filesystem::path& directory,
                                 const std::string& file_name);

// The picture of a RIP file beside it: picture_in(its directory, picture_file_name(its name)).
std::filesystem::path default_picture_path(platform::FileSystem& files,
                                           const std::filesystem::path& rip_file);

}  // namespace tessarel::view
