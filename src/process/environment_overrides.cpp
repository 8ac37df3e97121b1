#include "process/environment_overrides.h"

namespace tessarel::process {

std::optional<bool> look_up_override(std::span<const char* const> environment,
                                     std::string_view name) {
  for (const char* const entry : environment) {
    const std::string_view text = entry;
    if (!text.starts_with(name) || text.size() == name.size()) {
      continue;
    }
    const char separator = text[name.size()];
    if (separator != '=' && separator != ' ') {
      continue;
    }
    const std::string_view value = text.substr(name.size() + 1);
    if (value.empty()) {
      return std::nullopt;
    }
    switch (value.front()) {
      case 'Y':
      case 'y':
      case 'T':
      case 't':
        return true;
      case 'N':
      case 'n':
      case 'F':
      case 'f':
        return false;
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace tessarel::process
