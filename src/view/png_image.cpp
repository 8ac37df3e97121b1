#include "view/png_image.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tessarel::view {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct ImageFreer {
  void operator()(png_image* image) const { png_image_free(image); }
};

}  // namespace

int picture_width(const PictureOptions& options) { return Screen::kWidth * options.scale; }

int picture_height(const PictureOptions& options) {
  return (options.aspect ? 480 : Screen::kHeight) * options.scale;
}

std::string write_png(const std::filesystem::path& path, const Screen& screen,
                      const PictureOptions& options) {
  const int width = picture_width(options);
  const int height = picture_height(options);
  std::vector<png_byte> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const int source_y = static_cast<int>((static_cast<long long>(y) * Screen::kHeight) / height);
    for (int x = 0; x < width; ++x) {
      rows[(static_cast<std::size_t>(y) * width) + static_cast<std::size_t>(x)] =
          screen.at(x / options.scale, source_y);
    }
  }
  std::array<png_byte, 48> colour_map{};  // 16 entries of red, green, blue
  for (std::size_t i = 0; i < 16; ++i) {
    const Rgb rgb = ega_rgb(screen.palette()[i]);
    colour_map[i * 3] = rgb.red;
    colour_map[(i * 3) + 1] = rgb.green;
    colour_map[(i * 3) + 2] = rgb.blue;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  // A preview is written once and looked at: the fast filters and compression level write it in
  // about a third of the time for a fifth more bytes.
  image.flags = PNG_IMAGE_FLAG_FAST;

  errno = 0;
  const File file(std::fopen(path.c_str(), "wb"));
  if (!file) return std::strerror(errno != 0 ? errno : EIO);
  const int written =
      png_image_write_to_stdio(&image, file.get(), 0, rows.data(), width, colour_map.data());
  if (written == 0) {
    const std::string reason = image.message;
    png_image_free(&image);
    return reason.empty() ? std::string("cannot write the picture") : reason;
  }
  if (std::fflush(file.get()) != 0 || std::ferror(file.get()) != 0) {
    return std::strerror(errno != 0 ? errno : EIO);
  }
  return {};
}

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
