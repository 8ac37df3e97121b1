#include "view/resources.h"

#include <algorithm>
#include <system_error>

#include "view/file_bytes.h"

namespace tessarel::view {

namespace {

// Larger than any font (16-bit offsets) or icon of the 640x350 screen; a larger file is refused
// rather than read whole.
constexpr std::size_t kMaxFile = std::size_t{1} << 20;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return upper(x) == upper(y); });
}

// The file `name` in `folder`, matched without regard to letter case; the exact name first.
std::optional<std::string> read_from(const std::filesystem::path& folder, std::string_view name,
                                     std::string_view option, std::string& where) {
  if (folder.empty()) {
    where = "no " + std::string(option) + " folder named";
    return std::nullopt;
  }
  // A name that leads out of the folder is no file of it.
  if (name.empty() || name.find_first_of("/\\:") != std::string_view::npos || name == "." ||
      name == "..") {
    where = "no such file in " + folder.string();
    return std::nullopt;
  }
  std::filesystem::path path = folder / std::string(name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    path.clear();
    for (std::filesystem::directory_iterator it(folder, error), last; !error && it != last;
         it.increment(error)) {
      if (same_name(it->path().filename().string(), name) && it->is_regular_file(error)) {
        path = it->path();
        break;
      }
    }
  }
  if (path.empty()) {
    where = "not found in " + folder.string();
    return std::nullopt;
  }
  FileBytes read = read_file_bytes(path, kMaxFile + 1);
  if (read.error != 0) {
    where = "unreadable in " + folder.string();
    return std::nullopt;
  }
  if (read.bytes.size() > kMaxFile) {
    where = "larger than any such file, in " + folder.string();
    return std::nullopt;
  }
  return std::move(read.bytes);
}

}  // namespace

std::optional<std::string> NoResources::font_file(std::string_view /*name*/, std::string& where) {
  where = "no --fonts folder named";
  return std::nullopt;
}

std::optional<std::string> NoResources::icon_file(std::string_view /*name*/, std::string& where) {
  where = "no --icons folder named";
  return std::nullopt;
}

std::optional<std::string> FolderResources::font_file(std::string_view name, std::string& where) {
  return read_from(fonts_, name, "--fonts", where);
}

std::optional<std::string> FolderResources::icon_file(std::string_view name, std::string& where) {
  return read_from(icons_, name, "--icons", where);
}

}  // namespace tessarel::view
