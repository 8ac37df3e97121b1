#include "textfile/name_resolver.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "textfile/file_name.h"

namespace tessarel::textfile {
namespace {

// The entry equal to the component ignoring case, the first in byte order; none when nothing
// matches. A listing that fails for any reason but "not found" is a failure of its own, since the
// name may well exist in another letter case.
platform::Result<std::optional<std::string>> entry_matching(platform::FileSystem& files,
                                                            const std::string& directory,
                                                            const std::string& component) {
  auto listing = files.list_directory(directory.empty() ? "." : directory);
  if (listing.error == ENOENT) return {};
  if (listing.error != 0) return {.error = listing.error};
  std::optional<std::string> best;
  for (std::string& entry : listing.value) {
    if (equal_ignoring_ascii_case(entry, component) && (!best || entry < *best)) {
      best = std::move(entry);
    }
  }
  return {.value = std::move(best)};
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
        auto match = entry_matching(files, directory, component);
        if (match.error != 0) return {.path = name, .lookup_error = match.error};
        if (match.value) {
          candidate = directory + *match.value;
        } else if (last) {
          candidate = directory + (for_creation ? upper_cased(component) : component);
        } else {
          return {.path = name, .directory_missing = true};
        }
      } else if (error != 0) {
        // Only "not found" says that no such name exists; after any other failure (a file where
        // a directory should be, no permission, an I/O error) nothing is known to go on with.
        return {.path = name, .lookup_error = error};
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
