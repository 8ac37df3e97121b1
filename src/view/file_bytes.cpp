#include "view/file_bytes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace tessarel::view {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

FileBytes read_file_bytes(const std::filesystem::path& path, std::size_t limit) {
  FileBytes read;
  errno = 0;
  const File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    read.error = errno != 0 ? errno : ENOENT;
    return read;
  }
  std::array<char, 16384> block{};
  while (read.bytes.size() < limit) {
    const std::size_t wanted = std::min(block.size(), limit - read.bytes.size());
    const std::size_t got = std::fread(block.data(), 1, wanted, file.get());
    read.bytes.append(block.data(), got);
    if (got < wanted) break;
  }
  if (std::ferror(file.get()) != 0) read.error = errno != 0 ? errno : EIO;
  return read;
}

int write_file_bytes(const std::filesystem::path& path, std::string_view bytes) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return errno != 0 ? errno : EIO;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  int error = written ? 0 : (errno != 0 ? errno : EIO);
  if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  return error;
}

}  // namespace tessarel::view
