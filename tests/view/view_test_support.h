#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// Runs the tessarel-view binary in `dir`, as a user would there.
inline tessarel::testing::BinaryRun run_view(const std::vector<std::string>& arguments,
                                             const tessarel::testing::TempDir& dir) {
  tessarel::testing::BinaryOptions options;
  options.directory = dir.path();
  options.binary = TESSAREL_VIEW_BINARY;
  return tessarel::testing::run_tessarel(arguments, options);
}

}  // namespace tessarel::view::testing
