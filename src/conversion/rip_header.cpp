#include "conversion/rip_header.h"

#include <string>

namespace tessarel::conversion {

strings::StringValue rip_text(strings::StringSpace& space, const strings::StringValue& text) {
  std::string written;
  written.reserve(text.size());
  for (const char byte : text.view()) {
    if (kEscapedInRipText.find(byte) != std::string_view::npos) written.push_back('\\');
    written.push_back(byte);
  }
  return space.store(written);
}

}  // namespace tessarel::conversion
