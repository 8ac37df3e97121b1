#include "process/environment_overrides.h"

#include "conversion/column_follower.h"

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

ColumnsSetting look_up_columns(std::span<const char* const> environment) noexcept {
  for (const char* const entry : environment) {
    const std::string_view text = entry;
    if (!text.starts_with(kColumnsName) || text.size() == kColumnsName.size() ||
        text[kColumnsName.size()] != '=') {
      continue;
    }
    const std::string_view value = text.substr(kColumnsName.size() + 1);
    if (value.empty()) return {};
    int columns = 0;
    for (const char digit : value) {
      if (digit < '0' || digit > '9') return {.columns = 0, .refused = text};
      columns = (columns * 10) + (digit - '0');
      if (columns > conversion::kMaxFittedColumns) return {.columns = 0, .refused = text};
    }
    if (columns == 0) return {.columns = 0, .refused = text};
    return {.columns = columns, .refused = {}};
  }
  return {};
}

}  // namespace tessarel::process
