#include "view/output_name.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace tessarel::view {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) { return upper(c); });
  return text;
}

}  // namespace

std::filesystem::path default_picture_path(const std::filesystem::path& rip_file) {
  std::string name = rip_file.filename().string();
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  name += ".PNG";
  const std::filesystem::path directory = rip_file.parent_path();
  const std::string wanted = upper(name);

  std::string existing;
  std::error_code error;
  std::filesystem::directory_iterator entries(directory.empty() ? "." : directory, error);
  if (!error) {
    for (const auto& entry : entries) {
      const std::string candidate = entry.path().filename().string();
      if (upper(candidate) == wanted && (existing.empty() || candidate < existing)) {
        existing = candidate;
      }
    }
  }
  return directory / (existing.empty() ? wanted : existing);
}

}  // namespace tessarel::view
