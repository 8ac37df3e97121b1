#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel::view {

// The files a RIP scene names but does not hold: the stroked fonts (TRIP.CHR, ...) and the icons
// (NAME.ICN). A terminal asks for them by name as it meets them.
class Resources {
 public:
  Resources() = default;
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;
  virtual ~Resources() = default;

  // The bytes of the file, or nothing when there is no such file; `where` then says why, for
  // the list of what was not drawn.
  virtual std::optional<std::string> font_file(std::string_view name, std::string& where) = 0;
  virtual std::optional<std::string> icon_file(std::string_view name, std::string& where) = 0;
};

// No files at all: what a terminal has when no folders are named.
class NoResources : public Resources {
 public:
  std::optional<std::string> font_file(std::string_view name, std::string& where) override;
  std::optional<std::string> icon_file(std::string_view name, std::string& where) override;
};

// The files of two folders, the fonts' and the icons', each found in any letter case (a DOS
// installation's TRIP.CHR may have come over as trip.chr). An empty path is no folder.
class FolderResources : public Resources {
 public:
  FolderResources(std::filesystem::path fonts, std::filesystem::path icons)
      : fonts_(std::move(fonts)), icons_(std::move(icons)) {}
  std::optional<std::string> font_file(std::string_view name, std::string& where) override;
  std::optional<std::string> icon_file(std::string_view name, std::string& where) override;

 private:
  std::filesystem::path fonts_;
  std::filesystem::path icons_;
};

}  // namespace tessarel::view
