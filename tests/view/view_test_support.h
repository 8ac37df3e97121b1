#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/posix/run_binary.h"
#include "support/temp_dir.h"
#include "view/terminal.h"

namespace tessarel::view::testing {

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A terminal that has received `data`.
inline Terminal drawn(const std::string& data) {
  Terminal terminal;
  terminal.receive(data);
  return terminal;
}

// The warning about cut text: how many characters went past the text window's right edge, in
// how many display lines, and the widest display line and its width in columns.
inline std::string cut_warning(std::string_view characters, std::string_view lines, int line,
                               int columns) {
  std::string text(characters);
  text += " cut at the text window's right edge (82 columns) in ";
  text += lines;
  text += ", the widest display line " + std::to_string(line);
  text += " at " + std::to_string(columns);
  text += " columns; convert with TESSAREL_COLUMNS=80 to fit the art to 80 columns";
  return text;
}

// Runs the tessarel-view binary in `dir`, as a user would there, with `environment` added.
inline tessarel::testing::BinaryRun run_view(const std::vector<std::string>& arguments,
                                             const tessarel::testing::TempDir& dir,
                                             const std::vector<std::string>& environment = {}) {
  tessarel::testing::BinaryOptions options;
  options.directory = dir.path();
  options.binary = TESSAREL_VIEW_BINARY;
  options.environment = environment;
  return tessarel::testing::run_tessarel(arguments, options);
}

}  // namespace tessarel::view::testing
