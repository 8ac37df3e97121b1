#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessarel::view {

// A PNG read back with libpng: its size and every pixel as an EGA palette index 0-15 of the
// default palette (-1 for a colour that is none of the 16), or libpng's reason it could not be
// read.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<int> indices;
  std::string error;
};
IndexedPicture read_png_indices(const std::filesystem::path& path);

}  // namespace tessarel::view
