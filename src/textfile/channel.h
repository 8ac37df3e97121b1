#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tessarel::textfile {

using ChannelNumber = std::int16_t;

enum class ChannelMode { input, output };
enum class ChannelKind { disk_file, character_device };

inline constexpr char kEndOfData = 26;  // Ctrl-Z: the readable data of a disk file ends here
inline constexpr std::size_t kBlockLength = 128;

// One open file. Other processes may change a file while it is open, so an input channel keeps
// only a small block and re-reads it at its read position before every use; an output channel
// keeps nothing back at all.
class Channel {
 public:
  Channel(platform::FileSystem& files, ChannelNumber number, ChannelMode mode) noexcept
      : files_(files), number_(number), mode_(mode) {}

  [[nodiscard]] ChannelNumber number() const noexcept { return number_; }
  [[nodiscard]] platform::Handle handle() const noexcept { return handle_; }
  [[nodiscard]] ChannelMode mode() const noexcept { return mode_; }
  [[nodiscard]] bool is_device() const noexcept { return kind_ == ChannelKind::character_device; }
  [[nodiscard]] const platform::FileIdentity& identity() const noexcept { return identity_; }

  // Gives the channel the file that the platform opened for it.
  void attach(platform::Handle handle, ChannelKind kind,
              const platform::FileIdentity& identity) noexcept {
    handle_ = handle;
    kind_ = kind;
    identity_ = identity;
  }

  // Input. The byte at the read position, fetching it from the file as the block rule says
  // (a disk file's block is re-read from the read position when `reread` is set or when the block
  // is used up); nullopt when the file has no bytes left there. Raises on a platform failure.
  std::optional<char> peek(bool reread);
  // Moves the read position past the byte that peek returned.
  void consume() noexcept;
  // A disk file's bytes in the block from the read position on: the byte peek returned and
  // those after it. Empty for a character device.
  [[nodiscard]] std::string_view buffered() const noexcept {
    if (is_device()) return {};
    return {block_.data() + block_position_, static_cast<std::size_t>(fill_ - block_position_)};
  }
  // Moves a disk file's read position past the first `count` bytes of buffered().
  void consume_buffered(std::size_t count) noexcept {
    block_position_ = static_cast<std::uint16_t>(block_position_ + count);
  }

  // Output that replaces a file whole: the channel writes a temporary file, which takes the
  // target's place when the channel is closed. `temporary` is the temporary's name, empty while
  // it has none.
  void replace_on_close(std::string target, std::string temporary) noexcept {
    target_ = std::move(target);
    temporary_ = std::move(temporary);
    replaces_ = true;
  }
  [[nodiscard]] bool replaces() const noexcept { return replaces_; }
  [[nodiscard]] const std::string& target() const noexcept { return target_; }
  [[nodiscard]] std::string& temporary() noexcept { return temporary_; }

  // Output: the position that the next write lands at.
  [[nodiscard]] std::uint64_t write_position() const noexcept { return write_position_; }
  void advance_write_position(std::size_t count) noexcept { write_position_ += count; }

  Channel* next = nullptr;  // the channel opened before this one

 private:
  void reread_block();

  platform::FileSystem& files_;
  ChannelNumber number_;
  platform::Handle handle_ = -1;
  ChannelMode mode_;
  ChannelKind kind_ = ChannelKind::disk_file;
  platform::FileIdentity identity_;

  std::uint64_t block_start_ = 0;
  std::uint16_t block_position_ = 0;
  std::uint16_t fill_ = 0;
  std::array<char, kBlockLength> block_{};
  std::optional<char> device_byte_;  // a character device's byte taken but not consumed

  std::uint64_t write_position_ = 0;
  bool replaces_ = false;
  std::string target_;
  std::string temporary_;
};

}  // namespace tessarel::textfile
