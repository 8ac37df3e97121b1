#pragma once

#include <filesystem>
#include <string>

#include "view/screen.h"

namespace tessarel::view {

struct PictureOptions {
  int scale = 1;        // every screen pixel becomes scale x scale pixels
  bool aspect = false;  // stretch the 350 rows to 480 (4:3), as a monitor showed them
};

// The width and height of the picture of the screen with these options.
int picture_width(const PictureOptions& options);
int picture_height(const PictureOptions& options);

// Writes the screen as a PNG with a palette of its 16 colours. Returns an empty string, or the
// reason it failed.
std::string write_png(const std::filesystem::path& path, const Screen& screen,
                      const PictureOptions& options);

}  // namespace tessarel::view
