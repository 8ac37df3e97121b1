#include "textfile/name_resolver.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "textfile/file_name.h"

namespace tessarel::textfile {
namespace {

std::optional<std::string> entry_matching(platform::FileSystem& files, const std::string& directory,
                                          const std::string& component) {
  auto listing = files.list_directory(directory.empty() ? "." : directory);
  if (listing.error != 0) return std::nullopt;
  std::optional<std::string> best;
  for (std::string& entry : listing.value) {
    if (equal_ignoring_ascii_case(entry, component) && (!best || entry < *best)) {
      best = std::move(entry);
    }
  }
  return best;
}

std::string upper_cased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), to_upper_ascii);
  return text;
}

}  // namespace

ResolvedName resolve_name(platform::FileSystem& files, const std::string& name, bool for_creation) {
  std::string resolved;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t slash = std::min(name.find('/', start), name.size());
    const std::string component = name.substr(start, slash - start);
    const bool last = slash == name.size();
    const std::string directory = resolved;

    if (!component.empty() && component != "." && component != "..") {
      std::string candidate = directory + component;
      const int error = files.probe(candidate);
      if (error == ENOENT) {
        if (auto match = entry_matching(files, directory, component)) {
          candidate = directory + *match;
        } else if (last) {
          candidate = directory + (for_creation ? upper_cased(component) : component);
        } else {
          return {.path = name, .directory_missing = true};
        }
      } else if (error != 0) {
        // Not a question of letter case (a file where a directory should be, no permission):
        // the platform gets the name as typed and reports its own failure.
        return {.path = name};
      }
      resolved = std::move(candidate);
    } else {
      resolved += component;
    }
    if (last) break;
    resolved += '/';
    start = slash + 1;
  }
  return {.path = resolved};
}

}  // namespace tessarel::textfile
