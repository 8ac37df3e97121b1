#include "view/png_image.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "view/deflate_stream.h"

namespace tessarel::view {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

int picture_width(const PictureOptions& options) { return Screen::kWidth * options.scale; }

int picture_height(const PictureOptions& options) {
  return (options.aspect ? 480 : Screen::kHeight) * options.scale;
}

namespace {

// CRC-32 is worked out eight bytes at a time ("slicing by eight"): table k gives what a byte
// adds to the CRC with k more bytes after it, so that eight lookups that do not wait on one
// another take the place of a chain of eight that do (a byte at a time cost 5 ns a byte here).
constexpr std::array<std::array<std::uint32_t, 256>, 8> kCrcTables = [] {
  std::array<std::array<std::uint32_t, 256>, 8> tables{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t crc = n;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? 0xEDB88320U ^ (crc >> 1) : crc >> 1;
    tables[0][n] = crc;
  }
  for (std::size_t k = 1; k < 8; ++k) {
    for (std::size_t n = 0; n < 256; ++n) {
      const std::uint32_t before = tables[k - 1][n];
      tables[k][n] = (before >> 8) ^ tables[0][before & 0xFFU];
    }
  }
  return tables;
}();

// The four bytes from `at` on as a number, the first in the lowest bits.
std::uint32_t little_endian(const std::uint8_t* at) {
  return at[0] | (at[1] << 8U) | (at[2] << 16U) | (static_cast<std::uint32_t>(at[3]) << 24U);
}

std::uint32_t updated_crc(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
  const auto& t = kCrcTables;
  const std::uint8_t* byte = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= 8; left -= 8, byte += 8) {
    const std::uint32_t first = crc ^ little_endian(byte);
    const std::uint32_t second = little_endian(byte + 4);
    crc = t[7][first & 0xFFU] ^ t[6][(first >> 8) & 0xFFU] ^ t[5][(first >> 16) & 0xFFU] ^
          t[4][first >> 24] ^ t[3][second & 0xFFU] ^ t[2][(second >> 8) & 0xFFU] ^
          t[1][(second >> 16) & 0xFFU] ^ t[0][second >> 24];
  }
  for (; left > 0; --left, ++byte) crc = t[0][(crc ^ *byte) & 0xFFU] ^ (crc >> 8);
  return crc;
}

std::array<std::uint8_t, 4> big_endian(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// Writes one chunk to `file`: its length, type, `data` and the CRC-32 of type and data.
void write_chunk(std::FILE* file, const char (&type)[5], std::span<const std::uint8_t> data) {
  const std::array<std::uint8_t, 4> length = big_endian(static_cast<std::uint32_t>(data.size()));
  const std::array<std::uint8_t, 4> name = {
      static_cast<std::uint8_t>(type[0]), static_cast<std::uint8_t>(type[1]),
      static_cast<std::uint8_t>(type[2]), static_cast<std::uint8_t>(type[3])};
  const std::array<std::uint8_t, 4> crc =
      big_endian(updated_crc(updated_crc(0xFFFFFFFFU, name), data) ^ 0xFFFFFFFFU);
  std::fwrite(length.data(), 1, length.size(), file);
  std::fwrite(name.data(), 1, name.size(), file);
  if (!data.empty()) std::fwrite(data.data(), 1, data.size(), file);  // IEND's is no pointer
  std::fwrite(crc.data(), 1, crc.size(), file);
}

// Packs row `y` of the picture of `screen` two pixels a byte (4-bit palette indices, the left
// pixel in the high half) into `out`.
void pack_row(const Screen& screen, const PictureOptions& options, int height, int y,
              std::uint8_t* out) {
  // The screen's own rows need no division: they are the usual picture's.
  const int source_y =
      height == Screen::kHeight
          ? y
          : static_cast<int>((static_cast<long long>(y) * Screen::kHeight) / height);
  if (options.scale == 1) {  // the usual picture: the screen holds its rows packed so
    std::memcpy(out, screen.row(source_y), Screen::kRowBytes);
    return;
  }
  bool high = true;  // the next pixel goes into the high half of *out
  for (int x = 0; x < Screen::kWidth; ++x) {
    const std::uint8_t index = screen.at(x, source_y);
    for (int copy = 0; copy < options.scale; ++copy) {
      if (high) {
        *out = static_cast<std::uint8_t>(index << 4);
      } else {
        *out++ |= index;
      }
      high = !high;
    }
  }
}

// Image data is written in chunks of about this many bytes.
constexpr std::size_t kImageChunk = 32768;

// Writes the picture of `screen` to `file` as a PNG of 4-bit palette indices with the screen's
// 16 colours: the header, the sRGB intent (EGA colours are meant as the monitor showed them),
// the palette, the rows compressed (each after a filter byte of 0: filters would only cost time
// on palette rows) and the end.
void write_picture(std::FILE* file, const Screen& screen, const PictureOptions& options) {
  static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                             '\r', '\n', 0x1A, '\n'};
  std::fwrite(kSignature.data(), 1, kSignature.size(), file);

  const int width = picture_width(options);
  const int height = picture_height(options);
  // The size, then 4 bits a pixel, palette indices, deflate, the standard filters, no
  // interlacing.
  const std::array<std::uint8_t, 4> columns = big_endian(static_cast<std::uint32_t>(width));
  const std::array<std::uint8_t, 4> rows = big_endian(static_cast<std::uint32_t>(height));
  const std::array<std::uint8_t, 13> header = {
      columns[0], columns[1], columns[2], columns[3], rows[0], rows[1], rows[2],
      rows[3],    4,          3,          0,          0,       0};
  write_chunk(file, "IHDR", header);
  const std::array<std::uint8_t, 1> perceptual = {0};
  write_chunk(file, "sRGB", perceptual);
  std::vector<std::uint8_t> palette;
  for (const std::uint8_t colour : screen.palette()) {
    const Rgb rgb = ega_rgb(colour);
    palette.insert(palette.end(), {rgb.red, rgb.green, rgb.blue});
  }
  write_chunk(file, "PLTE", palette);

  // A row is its filter byte and its pixels, two a byte.
  const std::size_t row_bytes = 1 + ((static_cast<std::size_t>(width) + 1) / 2);
  std::vector<std::uint8_t> row(row_bytes, 0);
  std::vector<std::uint8_t> compressed;
  compressed.reserve(kImageChunk + 1024);
  DeflateStream stream(compressed, row_bytes);
  for (int y = 0; y < height; ++y) {
    pack_row(screen, options, height, y, row.data() + 1);
    stream.write(row);
    if (compressed.size() >= kImageChunk) {
      write_chunk(file, "IDAT", compressed);
      compressed.clear();
    }
  }
  stream.finish();
  write_chunk(file, "IDAT", compressed);
  write_chunk(file, "IEND", {});
}

}  // namespace

std::string write_png(const std::filesystem::path& path, const Screen& screen,
                      const PictureOptions& options) {
  errno = 0;
  const File file(std::fopen(path.c_str(), "wb"));
  if (!file) return std::strerror(errno != 0 ? errno : EIO);
  write_picture(file.get(), screen, options);
  // A write that failed left the stream in error, with errno saying why.
  if (std::fflush(file.get()) != 0 || std::ferror(file.get()) != 0) {
    return std::strerror(errno != 0 ? errno : EIO);
  }
  return {};
}

}  // namespace tessarel::view
