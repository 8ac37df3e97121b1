#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace tessarel::view::testing
