#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tessarel::view {

// The 640x350 EGA screen of a RIPscrip terminal: one palette index (0-15) per pixel, and the
// palette that maps each index to one of the 64 EGA colours. A new screen is all colour 0.
class Screen {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 350;

  Screen();

  [[nodiscard]] std::uint8_t at(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
  }
  void set(int x, int y, std::uint8_t colour) {
    filled_with_.reset();
    pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = colour;
  }
  // Row `y`'s pixels, kWidth of them from the left, to draw on; the next row's follow them.
  [[nodiscard]] std::uint8_t* row(int y) {
    filled_with_.reset();
    return pixels_.data() + (static_cast<std::size_t>(y) * kWidth);
  }
  [[nodiscard]] const std::uint8_t* row(int y) const {
    return pixels_.data() + (static_cast<std::size_t>(y) * kWidth);
  }
  static bool contains(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }

  // Every pixel in `colour`. A screen that is all that colour already (nothing drawn on it since
  // it was made or last cleared so) is left as it is: a scene's reset clears a new screen for
  // nothing, and its 224,000 bytes would be written twice.
  void clear(std::uint8_t colour);
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Palette entries are EGA colour numbers 0-63 (the RGB bits rgbRGB).
  [[nodiscard]] const std::array<std::uint8_t, 16>& palette() const { return palette_; }
  void set_palette_entry(int index, std::uint8_t ega_colour) {
    palette_[static_cast<std::size_t>(index)] = ega_colour;
  }
  void reset_palette();

 private:
  std::vector<std::uint8_t> pixels_;
  // The colour of every pixel while none can have been drawn since the screen was filled with it;
  // empty once a pixel can have changed (set or row was called).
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
