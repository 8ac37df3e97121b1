#include "view/output_name.h"

#include <algorithm>
#include <cerrno>

#include "textfile/file_name.h"
#include "textfile/name_resolver.h"

namespace tessarel::view {

namespace {

constexpr std::string_view kRipExtension = ".RIP";
constexpr std::string_view kPictureExtension = ".PNG";

std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), textfile::to_upper_ascii);
  return out;
}

}  // namespace

std::string picture_file_name(std::string_view file_name) {
  std::string name = upper(file_name);
  const bool rip_file =
      name.size() >= kRipExtension.size() &&
      std::string_view(name).substr(name.size() - kRipExtension.size()) == kRipExtension;
  if (rip_file) name.resize(name.find('.'));
  return name + std::string(kPictureExtension);
}

FoundFile find_file(platform::FileSystem& files, const std::string& name) {
  const textfile::ResolvedName resolved = textfile::resolve_name(files, name, false);
  if (resolved.directory_missing) return {.path = name, .error = ENOENT};
  return {.path = resolved.path, .error = resolved.lookup_error};
}

std::filesystem::path picture_in(platform::FileSystem& files,
                                 const std::filesystem::path& directory,
                                 const std::string& file_name) {
  const std::string wanted = (directory / file_name).string();
  const textfile::ResolvedName resolved = textfile::resolve_name(files, wanted, true);
  // A lookup that failed leaves the name in capitals; writing the picture then says why.
  if (resolved.directory_missing || resolved.lookup_error != 0) return wanted;
  return resolved.path;
}

std::filesystem::path default_picture_path(platform::FileSystem& files,
                                           const std::filesystem::path& rip_file) {
  return picture_in(files, rip_file.parent_path(), picture_file_name(rip_file.filename().string()));
}

}  // namespace tessarel::view
