#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessarel::view {

// A whole file read, or the errno value that stopped the read (0 when it did not stop).
struct FileBytes {
  std::string bytes;
  int error = 0;
};

// Reads the file at `path` through the C library's files: the viewer's few files need nothing
// of the C++ streams, which would cost every run their locale's start-up. Reads at most `limit`
// bytes, so that a caller can tell a file longer than it takes.
FileBytes read_file_bytes(const std::filesystem::path& path, std::size_t limit);

// Writes `bytes` as the whole file at `path`, created or emptied; 0, or the errno value of the
// failure.
int write_file_bytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tessarel::view
