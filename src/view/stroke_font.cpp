#include "view/stroke_font.h"

#include <algorithm>
#include <array>

namespace tessarel::view {

namespace {

constexpr char kEndOfDescription = 26;
// Where the description may end: the loader looks for its end in the first 256 bytes.
constexpr std::size_t kDescriptionLimit = 256;
// The font block's fixed part, before the offset table.
constexpr std::size_t kFontBlockHead = 16;
// More strokes than any glyph needs; a glyph without an end stops here.
constexpr std::size_t kMaxStrokes = 4096;

class Bytes {
 public:
  explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
  [[nodiscard]] bool has(std::size_t at, std::size_t count) const {
    return at <= bytes_.size() && count <= bytes_.size() - at;
  }
  [[nodiscard]] int u8(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  [[nodiscard]] int s8(std::size_t at) const { return static_cast<signed char>(bytes_[at]); }
  [[nodiscard]] int u16(std::size_t at) const { return u8(at) | (u8(at + 1) << 8); }

 private:
  std::string_view bytes_;
};

// A 7-bit two's complement coordinate.
int coordinate(int byte) {
  const int value = byte & 0x7F;
  return value >= 0x40 ? value - 0x80 : value;
}

}  // namespace

std::optional<StrokeFont> StrokeFont::parse(std::string_view bytes, std::string& reason) {
  const Bytes b(bytes);
  if (!b.has(0, 2) || bytes.substr(0, 2) != "PK") {
    reason = "no stroked font file (it does not begin with PK)";
    return std::nullopt;
  }
  const std::size_t end = bytes.substr(0, kDescriptionLimit).find(kEndOfDescription);
  if (end == std::string_view::npos || !b.has(end + 1, 2)) {
    reason = "no stroked font file (its description does not end)";
    return std::nullopt;
  }
  const auto block = static_cast<std::size_t>(b.u16(end + 1));
  if (!b.has(block, kFontBlockHead) || bytes[block] != '+') {
    reason = "no stroked font file (no stroked font block)";
    return std::nullopt;
  }
  const auto count = static_cast<std::size_t>(b.u16(block + 1));
  const std::size_t offsets = block + kFontBlockHead;
  const std::size_t widths = offsets + (2 * count);
  const std::size_t strokes = block + static_cast<std::size_t>(b.u16(block + 5));
  if (!b.has(offsets, 3 * count)) {
    reason = "a stroked font file cut short";
    return std::nullopt;
  }
  StrokeFont font;
  font.first_ = b.u8(block + 4);
  font.capital_top_ = b.s8(block + 8);
  font.baseline_ = b.s8(block + 9);
  font.descender_ = b.s8(block + 10);
  font.widths_.reserve(count);
  font.glyphs_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    font.widths_.push_back(b.u8(widths + i));
    std::vector<Stroke>& glyph = font.glyphs_[i];
    // A glyph's strokes run to its end mark; past the file's end it is cut there.
    for (std::size_t at = strokes + static_cast<std::size_t>(b.u16(offsets + (2 * i)));
         b.has(at, 2) && glyph.size() < kMaxStrokes; at += 2) {
      const bool op1 = (b.u8(at) & 0x80) != 0;
      const bool op2 = (b.u8(at + 1) & 0x80) != 0;
      if (!op1) break;
      glyph.push_back(Stroke{op2, coordinate(b.u8(at)), coordinate(b.u8(at + 1))});
    }
  }
  return font;
}

const std::vector<Stroke>* StrokeFont::glyph(std::uint8_t character) const {
  const int index = character - first_;
  if (index < 0 || static_cast<std::size_t>(index) >= glyphs_.size()) return nullptr;
  return &glyphs_[static_cast<std::size_t>(index)];
}

int StrokeFont::width(std::uint8_t character) const {
  const int index = character - first_;
  if (index < 0 || static_cast<std::size_t>(index) >= widths_.size()) return 0;
  return widths_[static_cast<std::size_t>(index)];
}

StrokeScale stroke_scale(int size) {
  static constexpr std::array<StrokeScale, 10> kScales = {
      {{3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3}, {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}}};
  return kScales[static_cast<std::size_t>(std::clamp(size, 1, 10) - 1)];
}

std::string_view stroke_font_file(int font) {
  static constexpr std::array<std::string_view, 10> kFiles = {
      "TRIP.CHR", "LITT.CHR", "SANS.CHR", "GOTH.CHR", "SCRI.CHR",
      "SIMP.CHR", "TSCR.CHR", "LCOM.CHR", "EURO.CHR", "BOLD.CHR"};
  if (font < 1 || font > 10) return {};
  return kFiles[static_cast<std::size_t>(font - 1)];
}

}  // namespace tessarel::view
