#include "view/screen.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "view/pixel_row.h"

namespace tessarel::view {

namespace {

// After the last row, for put_pixels: it may merge eight bytes from its first pixel's.
constexpr std::size_t kSpareBytes = 8;

// A byte of two pixels of `colour`, and a word of sixteen.
constexpr std::uint8_t pair_of(std::uint8_t colour) {
  return static_cast<std::uint8_t>((colour & 15U) * 0x11U);
}
constexpr std::uint64_t sixteen_of(std::uint8_t colour) {
  return (colour & 15U) * std::uint64_t{0x1111'1111'1111'1111};
}

// The top bit of each four that are all zero in `word`, the others clear. Adding 7 to the low
// three bits of each four carries into its top bit unless they are zero, and never beyond it;
// with the word's own top bits, that marks every four but those all zero.
constexpr std::uint64_t zero_pixels(std::uint64_t word) {
  constexpr std::uint64_t kLow = 0x7777'7777'7777'7777;
  return ~(((word & kLow) + kLow) | word | kLow);
}

// Hands an odd pixel at either end of left..right to `lone`, each alone, and narrows the run
// to what is left: pixels from an even one to an odd one, whole bytes (none if left > right).
template <typename Lone>
void take_lone_ends(int& left, int& right, Lone lone) {
  if (left > right) return;
  if ((left & 1) != 0) lone(left++);
  if (left <= right && (right & 1) == 0) lone(right--);
}

// The first pixel of `colour` among from..to of the packed row `pairs` (the last one if
// `kBackwards`), or -1. Sixteen pixels a step: the fours that are zero in a word XORed with the
// colour, those outside from..to masked off in the first word and the last.
template <bool kBackwards>
int search(const std::uint8_t* pairs, int from, int to, std::uint8_t colour) {
  if (from > to) return -1;
  const auto first = static_cast<unsigned>(from);
  const auto last = static_cast<unsigned>(to);
  const std::uint64_t head = ~std::uint64_t{0} >> (4 * (first % 16));
  const std::uint64_t tail = ~std::uint64_t{0} << (4 * (15 - (last % 16)));
  const std::uint64_t pattern = sixteen_of(colour);
  const unsigned words = (last / 16) - (first / 16) + 1;
  for (unsigned step = 0; step < words; ++step) {
    const unsigned word = kBackwards ? (last / 16) - step : (first / 16) + step;
    const std::uint8_t* const sixteen = pairs + (std::size_t{8} * word);
    std::uint64_t hits = zero_pixels(load_pixels<std::uint64_t>(sixteen) ^ pattern);
    if (word == first / 16) hits &= head;
    if (word == last / 16) hits &= tail;
    if (hits == 0) continue;
    const auto four = static_cast<unsigned>(kBackwards ? 15 - (std::countr_zero(hits) / 4)
                                                       : std::countl_zero(hits) / 4);
    return static_cast<int>((word * 16) + four);
  }
  return -1;
}

// The 16 colours a RIPscrip scene starts with, as EGA colour numbers: black, blue, green, cyan,
// red, magenta, brown, light grey, dark grey and the eight bright colours.
constexpr std::array<std::uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                          56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

Screen::Screen() : pixels_((kRowBytes * kHeight) + kSpareBytes, 0), filled_with_(0) {
  reset_palette();
}

void Screen::fill(int y, int left, int right, std::uint8_t colour) {
  take_lone_ends(left, right, [&](int x) { set(x, y, colour); });
  if (left > right) return;
  std::memset(row(y) + (left / 2), pair_of(colour), static_cast<std::size_t>(right - left + 1) / 2);
}

void Screen::xor_fill(int y, int left, int right, std::uint8_t colour) {
  take_lone_ends(left, right,
                 [&](int x) { set(x, y, static_cast<std::uint8_t>(at(x, y) ^ colour)); });
  std::uint8_t* const pairs = row(y);
  for (int x = left; x < right; x += 2) pairs[x / 2] ^= pair_of(colour);
}

int Screen::find(int y, int from, int to, std::uint8_t colour) const {
  return search<false>(row(y), from, to, colour);
}

int Screen::find_last(int y, int from, int to, std::uint8_t colour) const {
  return search<true>(row(y), from, to, colour);
}

void Screen::swap_pixels(int a, int b, int left, int right) {
  take_lone_ends(left, right, [&](int x) {
    const std::uint8_t above = at(x, a);
    set(x, a, at(x, b));
    set(x, b, above);
  });
  if (left > right) return;
  std::uint8_t* const upper = row(a) + (left / 2);
  std::swap_ranges(upper, upper + ((right - left + 1) / 2), row(b) + (left / 2));
}

void Screen::clear(std::uint8_t colour) {
  if (filled_with_ == colour) return;
  std::memset(pixels_.data(), pair_of(colour), kRowBytes * kHeight);
  filled_with_ = colour;
}

std::vector<std::uint8_t> Screen::pixels() const {
  std::vector<std::uint8_t> each;
  each.reserve(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) each.push_back(at(x, y));
  }
  return each;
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
