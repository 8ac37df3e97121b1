#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tessarel::view {

// Eight pixels of a row, the leftmost in the lowest byte: how a row of a glyph or of a fill
// pattern (its highest bit the leftmost pixel) is drawn at once.
using PixelRow = std::uint64_t;

// For each row of 8 bits, a byte of all ones for each pixel that is on.
inline constexpr std::array<PixelRow, 256> kPixelMasks = [] {
  std::array<PixelRow, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (unsigned x = 0; x < 8; ++x) {
      if (((bits >> (7 - x)) & 1U) != 0) masks[bits] |= PixelRow{0xFF} << (8 * x);
    }
  }
  return masks;
}();

// The row `mask` picks out, `ink` where it is on and `paper` where it is off.
constexpr PixelRow pixel_row(PixelRow mask, std::uint8_t ink, std::uint8_t paper) {
  constexpr PixelRow kEveryByte = 0x0101'0101'0101'0101U;
  return (mask & (kEveryByte * ink)) | (~mask & (kEveryByte * paper));
}

// The first `count` pixels (at most 8) of `row` to `out`: on a machine that keeps the lowest
// byte first, as the row holds its pixels, its bytes as they are; else byte by byte.
inline void store_pixels(std::uint8_t* out, PixelRow row, int count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &row, static_cast<std::size_t>(count));
  } else {
    for (int i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(row >> (8 * i));
  }
}

}  // namespace tessarel::view
