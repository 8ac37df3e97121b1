#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tessarel::view {

// The screen holds two pixels a byte, the left one in the high four bits: as a PNG of 4-bit
// palette indices holds them, and half the memory of a byte a pixel.

// Eight pixels of a row, four bits each, the leftmost in the highest four: how a row of a glyph
// or of a fill pattern (its highest bit the leftmost pixel) is drawn at once.
using PixelRow = std::uint32_t;

// For each row of 8 bits, four bits of ones for each pixel that is on.
inline constexpr std::array<PixelRow, 256> kPixelMasks = [] {
  std::array<PixelRow, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (unsigned x = 0; x < 8; ++x) {
      if (((bits >> x) & 1U) != 0) masks[bits] |= PixelRow{0xF} << (4 * x);
    }
  }
  return masks;
}();

// The row `mask` picks out, `ink` where it is on and `paper` where it is off.
constexpr PixelRow pixel_row(PixelRow mask, std::uint8_t ink, std::uint8_t paper) {
  constexpr PixelRow kEveryPixel = 0x1111'1111U;
  return (mask & (kEveryPixel * ink)) | (~mask & (kEveryPixel * paper));
}

// A word of 4 or 8 bytes with its first byte in memory as its highest, either way round.
template <typename Word>
Word first_byte_highest(Word word) {
  if constexpr (std::endian::native == std::endian::little) {
    if constexpr (sizeof word == 8) return __builtin_bswap64(word);
    if constexpr (sizeof word == 4) return __builtin_bswap32(word);
  }
  return word;
}

// Whole words of packed pixels in the order they lie in memory: the first byte the highest.
template <typename Word>
Word load_pixels(const std::uint8_t* bytes) {
  Word word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return first_byte_highest(word);
}

template <typename Word>
void store_pixels(std::uint8_t* bytes, Word word) {
  word = first_byte_highest(word);
  std::memcpy(bytes, &word, sizeof word);
}

// The pixels of `pixels` where `mask` is on (four bits of ones for each), to x, x+1, ..., x+7
// of the packed `row`, the others kept. Pixels within four bytes from x's are merged into them;
// the eighth from an odd x into the eight bytes from x's, so the row must be followed by at
// least four bytes (the screen keeps eight after its last row).
inline void merge_pixels(std::uint8_t* row, int x, PixelRow pixels, PixelRow mask) {
  std::uint8_t* const at = row + (x / 2);
  const auto shift = static_cast<unsigned>(4 * (x & 1));
  if (shift == 0 || (mask & 0xFU) == 0) {
    const PixelRow on = mask >> shift;
    store_pixels(at, (load_pixels<PixelRow>(at) & ~on) | ((pixels >> shift) & on));
    return;
  }
  const std::uint64_t on = (std::uint64_t{mask} << 32U) >> shift;
  const std::uint64_t wide = (std::uint64_t{pixels} << 32U) >> shift;
  store_pixels(at, (load_pixels<std::uint64_t>(at) & ~on) | (wide & on));
}

// The first `count` pixels (1 to 8) of `pixels` to x, x+1, ... of the packed `row`, the pixels
// beside them kept: eight from an even x are four whole bytes.
inline void put_pixels(std::uint8_t* row, int x, PixelRow pixels, int count = 8) {
  if ((x & 1) == 0 && count == 8) {
    store_pixels(row + (x / 2), pixels);
    return;
  }
  merge_pixels(row, x, pixels, ~PixelRow{0} << static_cast<unsigned>(32 - (4 * count)));
}

}  // namespace tessarel::view
