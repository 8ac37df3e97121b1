#pragma once

#include <cstdint>

namespace tessarel::console {

// A cell's colour attribute: foreground 0-15 in bits 0-3, background 0-7 in bits 4-6, blink in
// bit 7. The colour numbers are those of the PC text screen (0 black, 1 blue, 2 green, 3 cyan,
// 4 red, 5 magenta, 6 brown, 7 light grey, 8-15 their bright forms, 14 yellow, 15 white).
using Attribute = std::uint8_t;

// Light grey on black, no blink: the attribute every run starts with.
inline constexpr Attribute kDefaultAttribute = 7;

inline constexpr Attribute kForegroundBits = 0x0F;
inline constexpr Attribute kBackgroundBits = 0x70;
inline constexpr Attribute kBlinkBit = 0x80;

[[nodiscard]] constexpr int foreground_of(Attribute attribute) noexcept {
  return attribute & kForegroundBits;
}
[[nodiscard]] constexpr int background_of(Attribute attribute) noexcept {
  return (attribute & kBackgroundBits) >> 4;
}
[[nodiscard]] constexpr bool blinks(Attribute attribute) noexcept {
  return (attribute & kBlinkBit) != 0;
}

// Foreground 0-31: 16-31 are the blinking forms of 0-15, so the blink bit follows the value.
// The background bits stay.
[[nodiscard]] constexpr Attribute with_foreground(Attribute attribute, int foreground) noexcept {
  const auto blink = foreground >= 16 ? kBlinkBit : Attribute{0};
  return static_cast<Attribute>((attribute & kBackgroundBits) | blink |
                                (foreground & kForegroundBits));
}

// Background 0-15, of which only 0-7 can be shown: 8-15 become 0-7. Foreground and blink stay.
[[nodiscard]] constexpr Attribute with_background(Attribute attribute, int background) noexcept {
  return static_cast<Attribute>((attribute & ~kBackgroundBits) | ((background & 7) << 4));
}

}  // namespace tessarel::console
