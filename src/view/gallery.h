#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel::view {

// One file of the gallery page: its name as found, its size in bytes (none when it could not be
// read), its picture's file name in the gallery's folder (empty when it failed), what its run
// said, and why it failed.
struct GalleryEntry {
  std::string name;
  std::optional<std::uintmax_t> size;
  std::string picture;
  std::vector<std::string> warnings;
  std::vector<std::string> not_drawn;
  std::string failure;
};

// The page that shows every entry's picture at `width` x `height` with its name, size, warnings
// and what was not drawn beside it. It loads nothing but the pictures; every name and message
// (which come from outside) is escaped.
std::string gallery_page(const std::vector<GalleryEntry>& entries, int width, int height);

// Text for an HTML element's content or a quoted attribute: & < > " ' as references, and bytes
// that are not UTF-8 (or are control characters other than tab) as U+FFFD, so that the page is
// valid UTF-8 whatever the names hold.
std::string html_text(std::string_view text);

// A file name as a relative URL's path segment: every byte but letters, digits and - . _ ~ as
// %XX, so that no name can become a scheme, a query, a fragment or another folder.
std::string url_segment(std::string_view file_name);

}  // namespace tessarel::view
