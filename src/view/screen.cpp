#include "view/screen.h"

#include <algorithm>

namespace tessarel::view {

namespace {

// The 16 colours a RIPscrip scene starts with, as EGA colour numbers: black, blue, green, cyan,
// red, magenta, brown, light grey, dark grey and the eight bright colours.
constexpr std::array<std::uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                          56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

Screen::Screen() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0), filled_with_(0) {
  reset_palette();
}

void Screen::clear(std::uint8_t colour) {
  if (filled_with_ == colour) return;
  std::fill(pixels_.begin(), pixels_.end(), colour);
  filled_with_ = colour;
}

void Screen::reset_palette() { palette_ = kDefaultPalette; }

Rgb ega_rgb(std::uint8_t ega_colour) {
  // Each gun has a main bit (2/3 of full) and a secondary bit (1/3): bits 2,1,0 are red, green
  // and blue at 2/3, bits 5,4,3 the same at 1/3.
  const auto gun = [ega_colour](int main_bit, int low_bit) {
    const int value =
        (((ega_colour >> main_bit) & 1) * 0xAA) + (((ega_colour >> low_bit) & 1) * 0x55);
    return static_cast<std::uint8_t>(value);
  };
  return Rgb{gun(2, 5), gun(1, 4), gun(0, 3)};
}

}  // namespace tessarel::view
