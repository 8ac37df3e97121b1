#include "view/icon_file.h"

#include <array>

namespace tessarel::view {

std::optional<Image> parse_icon(std::string_view bytes, std::string& reason) {
  constexpr std::size_t kHead = 4;
  if (bytes.size() < kHead) {
    reason = "no icon file (shorter than its size)";
    return std::nullopt;
  }
  const auto word = [&](std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  Image image;
  image.width = word(0) + 1;
  image.height = word(2) + 1;
  if (image.width > Screen::kWidth || image.height > Screen::kHeight) {
    reason = "no icon file (larger than the screen)";
    return std::nullopt;
  }
  const auto row_bytes = static_cast<std::size_t>((image.width + 7) / 8);
  const std::size_t plane_row = row_bytes;
  if (bytes.size() - kHead < 4 * plane_row * static_cast<std::size_t>(image.height)) {
    reason = "an icon file cut short";
    return std::nullopt;
  }
  static constexpr std::array<std::uint8_t, 4> kPlaneBits = {8, 4, 2, 1};
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  std::size_t at = kHead;
  for (int y = 0; y < image.height; ++y) {
    for (const std::uint8_t bit : kPlaneBits) {
      for (int x = 0; x < image.width; ++x) {
        const auto byte = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(x / 8)]);
        if (((byte >> (7 - (x % 8))) & 1) != 0) {
          image.pixels[(static_cast<std::size_t>(y) * image.width) + x] |= bit;
        }
      }
      at += plane_row;
    }
  }
  return image;
}

std::string icon_file_name(std::string_view name) {
  std::string file(name);
  if (file.find('.') == std::string::npos) file += ".ICN";
  return file;
}

}  // namespace tessarel::view
