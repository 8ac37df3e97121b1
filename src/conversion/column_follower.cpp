#include "conversion/column_follower.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tessarel::conversion {

namespace {

constexpr char kBell = 7;
constexpr char kBackspace = 8;
constexpr char kTab = 9;
constexpr char kLineFeed = 10;
constexpr char kEndOfData = 26;
constexpr char kEscape = 27;
constexpr int kTabWidth = 8;
// More than any window is wide: a larger count moves no further, and the sums stay small.
constexpr int kLargestCount = 1000;

// Whether each byte is drawn, by table: a test per byte that does not branch on the byte.
constexpr std::array<bool, 256> kDrawn = [] {
  std::array<bool, 256> drawn{};
  drawn.fill(true);
  for (const char byte : {kBell, kBackspace, kTab, kLineFeed, kEndOfData, kEscape}) {
    drawn[static_cast<unsigned char>(byte)] = false;
  }
  return drawn;
}();

bool is_drawn(char byte) noexcept { return kDrawn[static_cast<unsigned char>(byte)]; }

bool is_parameter_or_intermediate(char byte) noexcept { return byte >= 0x20 && byte <= 0x3F; }
bool is_final(char byte) noexcept { return byte >= 0x40 && byte <= 0x7E; }

// Parameter `index` (from 0) of parameters made of digits and ";"; `fallback` when it is empty.
int parameter(std::string_view parameters, std::size_t index, int fallback) noexcept {
  for (; index > 0; --index) {
    const std::size_t separator = parameters.find(';');
    if (separator == std::string_view::npos) return fallback;
    parameters.remove_prefix(separator + 1);
  }
  parameters = parameters.substr(0, parameters.find(';'));
  if (parameters.empty()) return fallback;
  int value = 0;
  for (const char digit : parameters) value = std::min(value * 10 + (digit - '0'), kLargestCount);
  return value;
}

}  // namespace

std::string_view ColumnFollower::take_piece(std::string_view& rest) noexcept {
  std::size_t end = rest.size();
  if (columns_ > 0) {
    column_ = 1;
    for (std::size_t i = 0; i < rest.size();) {
      const char byte = rest[i];
      if (byte == kEscape) {
        i += follow_sequence(rest, i);
        continue;
      }
      if (is_drawn(byte)) {
        if (column_ > columns_) {
          end = i;
          break;
        }
        // This byte and those drawn after it, up to the last column.
        const std::size_t last =
            std::min(rest.size(), i + static_cast<std::size_t>(columns_ + 1 - column_));
        std::size_t next = i + 1;
        while (next < last && is_drawn(rest[next])) ++next;
        column_ += static_cast<int>(next - i);
        i = next;
        continue;
      }
      if (byte == kTab) {
        column_ = std::min(((column_ - 1) / kTabWidth + 1) * kTabWidth + 1, columns_);
      } else if (byte == kBackspace) {
        column_ = std::max(column_ - 1, 1);
      }
      ++i;
    }
  }
  const std::string_view piece = rest.substr(0, end);
  rest.remove_prefix(end);
  return piece;
}

std::size_t ColumnFollower::follow_sequence(std::string_view rest, std::size_t start) noexcept {
  // ESC and the byte after it, unless that opens a control sequence.
  if (start + 1 == rest.size()) return 1;
  if (rest[start + 1] != '[') return 2;
  std::size_t final_at = start + 2;
  while (final_at < rest.size() && is_parameter_or_intermediate(rest[final_at])) ++final_at;
  const std::string_view parameters = rest.substr(start + 2, final_at - start - 2);
  if (final_at == rest.size() || !is_final(rest[final_at])) return final_at - start;

  const char final_byte = rest[final_at];
  const bool moves = final_byte == 'C' || final_byte == 'D' || final_byte == 'H' ||
                     final_byte == 'f' || final_byte == 'G' || final_byte == 's' ||
                     final_byte == 'u';
  if (moves && parameters.find_first_not_of("0123456789;") == std::string_view::npos) {
    const int count = std::max(parameter(parameters, 0, 1), 1);
    switch (final_byte) {
      case 'C':
        column_ = std::min(column_ + count, columns_);
        break;
      case 'D':
        column_ = std::max(column_ - count, 1);
        break;
      case 'H':
      case 'f':
        column_ = std::clamp(parameter(parameters, 1, 1), 1, columns_);
        break;
      case 'G':
        column_ = std::clamp(count, 1, columns_);
        break;
      case 's':
        saved_column_ = column_;
        break;
      case 'u':
        column_ = saved_column_;
        break;
      default:
        break;
    }
  }
  return final_at + 1 - start;
}

}  // namespace tessarel::conversion
