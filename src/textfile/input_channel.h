#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/file_system.h"
#include "platform/memory.h"
#include "textfile/channel.h"
#include "textfile/large_blocks.h"

namespace tessarel::textfile {

// A file open for reading. Other processes may change a file while it is open, so the channel
// keeps only a small block and re-reads it at its read position before every line; only while
// no one can watch (ReadAhead, see unseen_copy.h) or on a stream, which nobody can change, does
// it keep a large block.
class InputChannel : public Channel {
 public:
  InputChannel(platform::FileSystem& files, ChannelNumber number) noexcept
      : Channel(files, number, ChannelMode::input) {}
  InputChannel(const InputChannel&) = delete;
  InputChannel& operator=(const InputChannel&) = delete;
  ~InputChannel();

  // A disk file's bytes that come through a pipe, FIFO or socket: read once, in order.
  [[nodiscard]] bool is_stream() const noexcept { return stream_; }

  // The byte at the read position, fetching it from the file as the block rule says (a disk
  // file's block is re-read from the read position when `reread` is set, at a line's start, or
  // when the block is used up); nullopt when the file has no bytes left there. Raises on a
  // platform failure.
  std::optional<char> peek(bool reread);
  // Moves the read position past the byte that peek returned.
  void consume() noexcept;

  // The line ends: undecided until the first line end is consumed.
  [[nodiscard]] LineEnds line_ends() const noexcept { return line_ends_; }
  void set_line_ends(LineEnds ends) noexcept { line_ends_ = ends; }
  // Whether the byte ends a line under the channel's rule.
  [[nodiscard]] bool ends_line(char byte) const noexcept {
    return byte == kCarriageReturn ||
           (byte == kLineFeed && line_ends_ != LineEnds::carriage_return);
  }
  // Consumes the line end that peek returned, which decides an undecided rule, and a LF right
  // after a CR. A character device's CR is the Enter key and ends the line at once: a LF after it
  // is only passed over when it comes, and only where LF ends lines too.
  void consume_line_end(char byte);
  // A disk file's bytes in the block from the read position on: the byte peek returned and
  // those after it. Empty for a character device.
  [[nodiscard]] std::string_view buffered() const noexcept {
    if (is_device()) return {};
    return {block().data() + block_position_, static_cast<std::size_t>(fill_ - block_position_)};
  }
  // Moves a disk file's read position past the first `count` bytes of buffered().
  void consume_buffered(std::size_t count) noexcept {
    block_position_ = static_cast<std::uint32_t>(block_position_ + count);
  }
  // A disk file's read position.
  [[nodiscard]] std::uint64_t read_position() const noexcept {
    return block_start_ + block_position_;
  }
  // Whether the last read of a disk file's block found the end of the file.
  [[nodiscard]] bool block_ends_file() const noexcept { return block_ends_file_; }

  // An input channel on a stream: nobody can change bytes already in it, so its block is read
  // only when used up, in a block of kLargeBlockLength from `memory` when it gives one, and
  // never again.
  void read_as_stream(platform::Memory& memory) noexcept;
  // Reads through the copy's large block from the read position on, and only when it is used up
  // or does not hold a line (see ReadAhead::must_reread).
  void read_ahead(platform::Memory& memory, char* block) noexcept;
  [[nodiscard]] bool reads_ahead() const noexcept { return ahead_ && !fell_back_; }
  // Whether the block is a large one now: read ahead, or a stream's.
  [[nodiscard]] bool reads_large_blocks() const noexcept {
    return stream_block_ != nullptr || reads_ahead();
  }
  // Whether a large block was ever given: a channel reads ahead at most once.
  [[nodiscard]] bool has_large_block() const noexcept {
    return ahead_.has_value() || stream_block_ != nullptr;
  }
  // After a large read failed: reads in blocks of kBlockLength from `position` on.
  void fall_back_to(std::uint64_t position) noexcept;

 private:
  void reread_block();
  // The block in use: the small one, the stream's or the ReadAhead's; kept as a pointer, since
  // every byte looked at is looked at through it.
  [[nodiscard]] std::span<char> block() const noexcept { return {block_data_, block_length_}; }
  void use_block(std::span<char> block) noexcept {
    block_data_ = block.data();
    block_length_ = block.size();
  }

  std::uint64_t block_start_ = 0;
  std::uint32_t block_position_ = 0;
  std::uint32_t fill_ = 0;
  std::array<char, kBlockLength> block_{};
  char* block_data_ = block_.data();
  std::size_t block_length_ = kBlockLength;
  bool stream_ = false;           // a stream's bytes, read once
  bool block_ends_file_ = false;  // the last read found the end of the file
  platform::Memory* stream_memory_ = nullptr;
  char* stream_block_ = nullptr;  // a stream's large block, when the memory gave one
  std::optional<ReadAhead> ahead_;
  bool fell_back_ = false;           // a large read failed: small blocks from then on
  std::optional<char> device_byte_;  // a character device's byte taken but not consumed
  LineEnds line_ends_ = LineEnds::undecided;
  bool line_feed_may_follow_ = false;  // a device's line ended at a CR: a LF next is its end's
};

}  // namespace tessarel::textfile
