#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tessarel::view {

// The 640x350 EGA screen of a RIPscrip terminal: one palette index (0-15) per pixel, two pixels
// a byte (see pixel_row.h), and the palette that maps each index to one of the 64 EGA colours. A
// new screen is all colour 0.
class Screen {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 350;
  static constexpr std::size_t kRowBytes = kWidth / 2;

  Screen();

  [[nodiscard]] std::uint8_t at(int x, int y) const {
    const std::uint8_t pair = pixels_[offset(x, y)];
    return (x & 1) != 0 ? pair & 15U : pair >> 4U;
  }
  void set(int x, int y, std::uint8_t colour) {
    filled_with_.reset();
    std::uint8_t& pair = pixels_[offset(x, y)];
    pair = (x & 1) != 0 ? static_cast<std::uint8_t>((pair & 0xF0U) | (colour & 15U))
                        : static_cast<std::uint8_t>((pair & 0x0FU) | ((colour & 15U) << 4U));
  }
  // Row `y`'s pixels packed, kRowBytes of them, to draw on with put_pixels; the next row's
  // follow them, and eight spare bytes follow the last row.
  [[nodiscard]] std::uint8_t* row(int y) {
    filled_with_.reset();
    return pixels_.data() + (static_cast<std::size_t>(y) * kRowBytes);
  }
  [[nodiscard]] const std::uint8_t* row(int y) const {
    return pixels_.data() + (static_cast<std::size_t>(y) * kRowBytes);
  }
  static bool contains(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }

  // Pixels left..right of row y in `colour`, or each XORed with it; none when right < left.
  void fill(int y, int left, int right, std::uint8_t colour);
  void xor_fill(int y, int left, int right, std::uint8_t colour);
  // The first (or last) pixel of `colour` among from..to of row y, or -1.
  [[nodiscard]] int find(int y, int from, int to, std::uint8_t colour) const;
  [[nodiscard]] int find_last(int y, int from, int to, std::uint8_t colour) const;
  // Exchanges pixels left..right of rows `a` and `b`.
  void swap_pixels(int a, int b, int left, int right);

  // Every pixel in `colour`. A screen that is all that colour already (nothing drawn on it since
  // it was made or last cleared so) is left as it is: a scene's reset clears a new screen for
  // nothing, and its 112,000 bytes would be written twice.
  void clear(std::uint8_t colour);
  // Every pixel, a byte each, row by row: to compare screens and count colours.
  [[nodiscard]] std::vector<std::uint8_t> pixels() const;

  // Palette entries are EGA colour numbers 0-63 (the RGB bits rgbRGB).
  [[nodiscard]] const std::array<std::uint8_t, 16>& palette() const { return palette_; }
  void set_palette_entry(int index, std::uint8_t ega_colour) {
    palette_[static_cast<std::size_t>(index)] = ega_colour;
  }
  void reset_palette();

 private:
  static std::size_t offset(int x, int y) {
    return (static_cast<std::size_t>(y) * kRowBytes) + (static_cast<std::size_t>(x) / 2);
  }

  std::vector<std::uint8_t> pixels_;
  // The colour of every pixel while none can have been drawn since the screen was filled with it;
  // empty once a pixel can have changed.
  std::optional<std::uint8_t> filled_with_;
  std::array<std::uint8_t, 16> palette_{};
};

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  bool operator==(const Rgb&) const = default;
};

// The colour an EGA monitor shows for one of the 64 EGA colour numbers.
Rgb ega_rgb(std::uint8_t ega_colour);

}  // namespace tessarel::view
