#include "platform/windows/console_sequences.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace tessarel::platform {
namespace {

constexpr char kEscape = '\x1b';
constexpr wchar_t kReplacement = L'\xFFFD';

// PC colour numbers 0-7 in ANSI order (ANSI 1 is red, PC 1 blue); the mapping is its own inverse.
constexpr std::array<std::uint16_t, 8> kPcColourOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// Reads one UTF-8 character from the front of the text; a malformed one reads as U+FFFD.
wchar_t take_character(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  std::size_t length = 1;
  char32_t code = lead;
  if (lead >= 0xF8) {
    text.remove_prefix(1);
    return kReplacement;
  }
  if (lead >= 0xF0) {
    length = 4;
    code = lead & 0x07U;
  } else if (lead >= 0xE0) {
    length = 3;
    code = lead & 0x0FU;
  } else if (lead >= 0xC0) {
    length = 2;
    code = lead & 0x1FU;
  } else if (lead >= 0x80) {
    text.remove_prefix(1);
    return kReplacement;
  }
  if (text.size() < length) {
    text.remove_prefix(text.size());
    return kReplacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0U) != 0x80U) {
      text.remove_prefix(i);
      return kReplacement;
    }
    code = (code << 6) | (next & 0x3FU);
  }
  text.remove_prefix(length);
  // Every character the screen shows lies in the basic plane.
  return code <= 0xFFFF ? static_cast<wchar_t>(code) : kReplacement;
}

int number(std::string_view text, int fallback) {
  int value = fallback;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

void ConsoleSequences::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const char byte = bytes.front();
    if (byte == kEscape) {
      flush_cells();
      if (bytes.size() < 2 || bytes[1] != '[') {
        bytes.remove_prefix(1);
        continue;
      }
      std::size_t end = 2;
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
      if (end == bytes.size()) break;  // an unfinished sequence is dropped
      apply(bytes.substr(2, end - 2), bytes[end]);
      bytes.remove_prefix(end + 1);
    } else if (byte == '\n') {
      flush_cells();
      line_feed();
      bytes.remove_prefix(1);
    } else if (byte == '\r') {
      flush_cells();
      column_ = 1;
      bytes.remove_prefix(1);
    } else if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) {
      bytes.remove_prefix(1);
    } else {
      cells_.push_back(take_character(bytes));
    }
  }
  flush_cells();
  window_.place_cursor(row_, std::min(column_, columns_));
}

void ConsoleSequences::flush_cells() {
  if (cells_.empty()) return;
  const int room = std::max(columns_ - column_ + 1, 0);
  const auto drawn = std::min(cells_.size(), static_cast<std::size_t>(room));
  if (drawn > 0) {
    window_.write_cells(row_, column_, std::wstring_view(cells_).substr(0, drawn), attribute_);
  }
  column_ += static_cast<int>(cells_.size());
  cells_.clear();
}

void ConsoleSequences::apply(std::string_view parameters, char final) {
  switch (final) {
    case 'H': {
      const std::size_t separator = parameters.find(';');
      const int row = number(parameters.substr(0, separator), 1);
      const int column =
          separator == std::string_view::npos ? 1 : number(parameters.substr(separator + 1), 1);
      row_ = std::clamp(row, 1, rows_);
      column_ = std::clamp(column, 1, columns_);
      break;
    }
    case 'J':
      // As on a terminal, erasing leaves the cursor where it was.
      if (parameters == "2") window_.erase(attribute_);
      break;
    case 'm':
      select_graphic_rendition(parameters);
      break;
    case 'l':
    case 'h':
      if (parameters == "?25") window_.show_cursor(final == 'h');
      break;
    default:
      break;
  }
}

void ConsoleSequences::select_graphic_rendition(std::string_view parameters) {
  // A reset alone goes back to the user's own colours. A reset followed by colours starts from
  // the PC's light grey on black, so that the user's colours leave no trace in the ones given
  // (the renderer gives foreground and background always, blink when it is on).
  if (parameters.empty() || parameters == "0") {
    attribute_ = default_attribute_;
    return;
  }
  std::uint16_t attribute = attribute_;
  for (;;) {
    const std::size_t separator = parameters.find(';');
    const int code = number(parameters.substr(0, separator), 0);
    if (code == 0) {
      attribute = 7;
    } else if (code == 5) {
      attribute |= 0x80;
    } else if (code >= 30 && code <= 37) {
      attribute = static_cast<std::uint16_t>((attribute & 0xF0) | kPcColourOfAnsi[code - 30]);
    } else if (code >= 90 && code <= 97) {
      attribute = static_cast<std::uint16_t>((attribute & 0xF0) | 8 | kPcColourOfAnsi[code - 90]);
    } else if (code >= 40 && code <= 47) {
      attribute =
          static_cast<std::uint16_t>((attribute & 0x8F) | (kPcColourOfAnsi[code - 40] << 4));
    }
    if (separator == std::string_view::npos) break;
    parameters.remove_prefix(separator + 1);
  }
  attribute_ = attribute;
}

void ConsoleSequences::line_feed() {
  if (row_ < rows_) {
    ++row_;
  } else {
    window_.scroll_up(attribute_);
  }
}

}  // namespace tessarel::platform
