#include "png_reader.h"

#include <png.h>

#include <memory>

#include "view/screen.h"

namespace tessarel::view {

namespace {

struct ImageFreer {
  void operator()(png_image* image) const { png_image_free(image); }
};

}  // namespace

IndexedPicture read_png_indices(const std::filesystem::path& path) {
  IndexedPicture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const std::unique_ptr<png_image, ImageFreer> guard(&image);
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    picture.error = image.message;
    return picture;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    picture.error = image.message;
    return picture;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  Screen defaults;
  picture.indices.assign(static_cast<std::size_t>(picture.width) * picture.height, -1);
  for (std::size_t i = 0; i < picture.indices.size(); ++i) {
    const Rgb pixel{rgb[i * 3], rgb[(i * 3) + 1], rgb[(i * 3) + 2]};
    for (int c = 0; c < 16; ++c) {
      if (ega_rgb(defaults.palette()[static_cast<std::size_t>(c)]) == pixel) {
        picture.indices[i] = c;
        break;
      }
    }
  }
  return picture;
}

}  // namespace tessarel::view
