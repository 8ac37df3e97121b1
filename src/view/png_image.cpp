#include "view/png_image.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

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

namespace {

// What libpng reports when it gives up: it jumps back to the setjmp in write_packed.
struct WriteFailure {
  std::array<char, 256> message{};
};

extern "C" void on_write_error(png_structp png, png_const_charp message) {
  auto* failure = static_cast<WriteFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message.data(), failure->message.size(), "%s", message);
  png_longjmp(png, 1);
}

extern "C" void on_write_warning(png_structp /*png*/, png_const_charp /*message*/) {}

// Packs row `y` of the picture of `screen` two pixels a byte (4-bit palette indices, the left
// pixel in the high half) into `out`.
void pack_row(const Screen& screen, const PictureOptions& options, int height, int y,
              png_byte* out) {
  const int source_y = static_cast<int>((static_cast<long long>(y) * Screen::kHeight) / height);
  if (options.scale == 1) {  // the usual picture, a pair of pixels at a time
    // Read through a pointer of its own, which `out` cannot move, so that the loop vectorises.
    const std::uint8_t* in =
        screen.pixels().data() + (static_cast<std::size_t>(source_y) * Screen::kWidth);
    for (int x = 0; x < Screen::kWidth; x += 2) {
      *out++ = static_cast<png_byte>(((in[x] & 15) << 4) | (in[x + 1] & 15));
    }
    return;
  }
  bool high = true;  // the next pixel goes into the high half of *out
  for (int x = 0; x < Screen::kWidth; ++x) {
    const auto index = static_cast<png_byte>(screen.at(x, source_y) & 15);
    for (int copy = 0; copy < options.scale; ++copy) {
      if (high) {
        *out = static_cast<png_byte>(index << 4);
      } else {
        *out++ |= index;
      }
      high = !high;
    }
  }
}

// Writes the picture of `screen` as rows of two pixels a byte with the palette `colours` (16
// entries) to `file`, packing one row at a time into `row`; false, with libpng's message in
// `failure`, when libpng fails. Between the setjmp and libpng's jump back there are only plain
// values, nothing that a jump could skip.
bool write_packed(std::FILE* file, const Screen& screen, const PictureOptions& options,
                  png_bytep row, const png_color* colours, WriteFailure& failure) {
  const int width = picture_width(options);
  const int height = picture_height(options);
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_write_error, on_write_warning);
  if (png == nullptr) {
    std::snprintf(failure.message.data(), failure.message.size(), "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // NOLINTNEXTLINE(cert-err52-cpp): libpng reports its failures by longjmp
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    if (failure.message[0] == 0) {
      std::snprintf(failure.message.data(), failure.message.size(), "out of memory");
    }
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_set_PLTE(png, info, colours, 16);
  // A preview is written once and looked at. Its pictures are long runs of a few colours, which
  // run-length matching at the lowest level packs nearly as well as the default settings in a
  // fraction of the time; filters would only cost time on palette rows. An 8 KB window reaches
  // 25 rows back in the usual picture (3 at --scale 8, where each row comes 8 times over), and
  // with the smaller hash tables zlib touches about 45 pages of fresh memory fewer a picture, for
  // 1.5 % more bytes.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 3);
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  png_set_compression_mem_level(png, 4);
  png_set_compression_window_bits(png, 13);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    pack_row(screen, options, height, y, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string write_png(const std::filesystem::path& path, const Screen& screen,
                      const PictureOptions& options) {
  // One packed row, two pixels a byte.
  std::vector<png_byte> row((static_cast<std::size_t>(picture_width(options)) + 1) / 2);
  std::array<png_color, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb rgb = ega_rgb(screen.palette()[i]);
    colours[i] = {rgb.red, rgb.green, rgb.blue};
  }

  errno = 0;
  const File file(std::fopen(path.c_str(), "wb"));
  if (!file) return std::strerror(errno != 0 ? errno : EIO);
  WriteFailure failure;
  if (!write_packed(file.get(), screen, options, row.data(), colours.data(), failure)) {
    return failure.message[0] != 0 ? std::string(failure.message.data())
                                   : std::string("cannot write the picture");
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
