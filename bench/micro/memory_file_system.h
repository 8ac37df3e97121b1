#pragma once

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace tessarel::bench {

// A file system held in memory for the micro-benchmarks: regular files only, reads copy from the
// file's bytes, writes are counted and dropped. It keeps no log and allocates nothing per call,
// so a benchmark loop measures the text-file layer and not its double.
class MemoryFileSystem final : public platform::FileSystem {
 public:
  void add_file(const std::string& path, std::string content) { files_[path] = std::move(content); }

  [[nodiscard]] std::uint64_t reads() const noexcept { return reads_; }
  [[nodiscard]] std::uint64_t writes() const noexcept { return writes_; }
  [[nodiscard]] std::uint64_t bytes_written() const noexcept { return bytes_written_; }

  platform::Result<platform::Handle> open(const std::string& path,
                                          platform::Access access) override {
    auto file = files_.find(path);
    if (file == files_.end()) {
      if (access == platform::Access::read) return {.error = ENOENT};
      file = files_.emplace(path, std::string()).first;
    }
    const auto handle = static_cast<platform::Handle>(handles_.size() + 3);
    handles_.push_back(&file->second);
    return {.value = handle};
  }

  int create(const std::string& path) override {
    if (files_.contains(path)) return EEXIST;
    files_[path];
    return 0;
  }

  platform::Result<platform::HandleInfo> describe(platform::Handle handle) override {
    return {.value = {.kind = platform::FileKind::regular,
                      .identity = {.device = 1, .inode = static_cast<std::uint64_t>(handle)}}};
  }

  platform::Result<std::size_t> read_at(platform::Handle handle, std::uint64_t offset,
                                        std::span<char> buffer) override {
    ++reads_;
    const std::string& content = *handles_.at(static_cast<std::size_t>(handle - 3));
    if (offset >= content.size()) return {.value = 0};
    const std::size_t count = std::min<std::size_t>(buffer.size(), content.size() - offset);
    std::memcpy(buffer.data(), content.data() + offset, count);
    return {.value = count};
  }

  platform::Result<std::size_t> read(platform::Handle /*handle*/,
                                     std::span<char> /*buffer*/) override {
    return {.error = EBADF};  // no devices here
  }

  platform::Result<std::size_t> write(platform::Handle /*handle*/,
                                      std::span<const char> bytes) override {
    ++writes_;
    bytes_written_ += bytes.size();
    return {.value = bytes.size()};
  }

  int truncate(platform::Handle /*handle*/, std::uint64_t /*length*/) override { return 0; }
  int make_raw(platform::Handle /*handle*/) override { return ENOTTY; }
  int close(platform::Handle /*handle*/) override { return 0; }

  int probe(const std::string& path) override { return files_.contains(path) ? 0 : ENOENT; }

  platform::Result<std::vector<std::string>> list_directory(const std::string& /*path*/) override {
    std::vector<std::string> names;
    for (const auto& [name, content] : files_) names.push_back(name);
    return {.value = std::move(names)};
  }

  platform::Result<platform::HandleInfo> status(const std::string& path) override {
    if (!files_.contains(path)) return {.error = ENOENT};
    return {.value = {.kind = platform::FileKind::regular}};
  }
  platform::Result<std::string> follow_links(const std::string& path) override {
    return {.value = path};
  }
  platform::Result<platform::Temporary> create_temporary(const std::string& beside) override {
    const auto opened = open(beside + ".new", platform::Access::write);
    return {.value = {.handle = opened.value, .path = beside + ".new"}};
  }
  int take_attributes(platform::Handle /*handle*/, const std::string& /*old*/,
                      const platform::HandleInfo& /*from*/) override {
    return 0;
  }
  int take_new_file_permissions(platform::Handle /*handle*/,
                                const std::string& /*beside*/) override {
    return 0;
  }
  int sync(platform::Handle /*handle*/) override { return 0; }
  platform::Result<std::string> link_temporary(platform::Handle /*handle*/,
                                               const std::string& beside) override {
    return {.value = beside + ".new"};
  }
  int rename(const std::string& /*from*/, const std::string& /*to*/) override { return 0; }
  int remove(const std::string& /*path*/) override { return 0; }

 private:
  std::map<std::string, std::string> files_;
  std::vector<const std::string*> handles_;  // indexed by handle - 3; never reused
  std::uint64_t reads_ = 0;
  std::uint64_t writes_ = 0;
  std::uint64_t bytes_written_ = 0;
};

}  // namespace tessarel::bench
