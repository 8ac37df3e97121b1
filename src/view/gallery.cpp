#include "view/gallery.h"

#include <array>

namespace tessarel::view {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The length of the UTF-8 sequence at the start of `text`, 0 when it is none (a stray
// continuation byte, a sequence cut short, an overlong form, a surrogate, past U+10FFFF).
std::size_t utf8_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  if (first < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

std::string size_text(std::uintmax_t size) {
  return std::to_string(size) + (size == 1 ? " byte" : " bytes");
}

void list(std::string& page, std::string_view css_class, std::string_view label,
          const std::vector<std::string>& items) {
  for (const std::string& item : items) {
    page += "<li class=\"";
    page += css_class;
    page += "\">";
    page += label;
    page += html_text(item);
    page += "</li>\n";
  }
}

constexpr std::string_view kHead =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width\">\n"
    "<link rel=\"icon\" href=\"data:,\">\n"
    "<title>tessarel-view gallery</title>\n"
    "<style>\n"
    "body { background: #1c1c24; color: #dcdce4; font-family: sans-serif; margin: 16px; }\n"
    "h1 { font-size: 1.3em; margin: 0 0 16px; }\n"
    "figure { display: flex; gap: 16px; align-items: flex-start; margin: 0 0 20px; }\n"
    "figure img { flex: none; image-rendering: pixelated; background: #000; }\n"
    "figcaption { max-width: 44em; }\n"
    "figcaption h2 { font-family: monospace; font-size: 1.1em; margin: 0 0 4px; "
    "overflow-wrap: anywhere; }\n"
    ".size { color: #9c9cb0; margin: 0 0 8px; }\n"
    "ul { margin: 0; padding-left: 1.2em; }\n"
    "li { margin-bottom: 4px; }\n"
    ".warning { color: #ffd27a; }\n"
    ".not-drawn { color: #9cc8ff; }\n"
    ".failed { color: #ff8a80; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n";

}  // namespace

std::string html_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const char c = text.front();
    const std::size_t length = utf8_length(text);
    if (length == 0 || (length == 1 && ((c >= 0 && c < 0x20 && c != '\t') || c == 0x7F))) {
      out += kReplacement;
      text.remove_prefix(1);
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.append(text.substr(0, length));
        break;
    }
    text.remove_prefix(length);
  }
  return out;
}

std::string url_segment(std::string_view file_name) {
  constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                         '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  std::string out;
  for (const char c : file_name) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                       byte == '~';
    if (plain) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
  return out;
}

std::string gallery_page(const std::vector<GalleryEntry>& entries, int width, int height) {
  std::string page(kHead);
  page += "<h1>" + std::to_string(entries.size()) + (entries.size() == 1 ? " file" : " files") +
          " as a RIPscrip terminal shows them</h1>\n";
  for (const GalleryEntry& entry : entries) {
    page += "<figure>\n";
    if (!entry.picture.empty()) {
      page += "<img src=\"" + url_segment(entry.picture) + "\" width=\"" + std::to_string(width) +
              "\" height=\"" + std::to_string(height) + "\" alt=\"" + html_text(entry.name) +
              "\">\n";
    }
    page += "<figcaption>\n<h2>" + html_text(entry.name) + "</h2>\n";
    if (entry.size) page += "<p class=\"size\">" + size_text(*entry.size) + "</p>\n";
    page += "<ul>\n";
    if (!entry.failure.empty()) list(page, "failed", "failed: ", {entry.failure});
    list(page, "warning", "", entry.warnings);
    list(page, "not-drawn", "not drawn: ", entry.not_drawn);
    page += "</ul>\n</figcaption>\n</figure>\n";
  }
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace tessarel::view
