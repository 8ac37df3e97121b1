#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/png_image.h"

namespace tessarel::view {

struct Options {
  std::vector<std::string> inputs;              // the RIP files, in the order given
  std::optional<std::filesystem::path> output;  // -o: the one file's picture
  std::optional<std::filesystem::path> html;    // --html: the gallery's folder
  std::filesystem::path fonts;                  // --fonts: the stroked fonts' folder, or none
  std::filesystem::path icons;                  // --icons: the icons' folder, or none
  PictureOptions picture;
};

// What the command line asks for: a run over `options`, or an answer that ends the run here
// (the help or the version on standard output with status 0, a usage error on standard error
// with status 1).
struct CommandLine {
  Options options;
  std::optional<int> status;
  std::string standard_output;
  std::string standard_error;
};

CommandLine parse_command_line(const std::vector<std::string_view>& args);

}  // namespace tessarel::view
