#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tessarel::textfile {

using ChannelNumber = std::int16_t;

enum class ChannelMode { input, output };
enum class ChannelKind { disk_file, character_device };

inline constexpr char kEndOfData = 26;  // Ctrl-Z: the readable data of a disk file ends here
inline constexpr char kCarriageReturn = 13;
inline constexpr char kLineFeed = 10;

// How an input channel's lines end. Art drawn on DOS ends its lines in CR (a LF right after it
// belongs to the line end, and a lone LF is a byte of the line, which ANSI art uses to move down);
// a file written with a Unix editor ends them in LF alone. A display file tells which it is by
// the first line end in it.
enum class LineEnds {
  undecided,        // the first CR or LF met decides: carriage_return or any
  carriage_return,  // a CR, or a CR LF, ends a line; a lone LF is an ordinary byte
  any,              // a CR, a CR LF and a lone LF each end a line
};

// How many bytes at the start of `bytes` are ordinary: before the first line end or end-of-data
// byte. The most frequent line end of the rule is searched for first, so that the other searches
// are bounded by it.
inline std::size_t ordinary_run(std::string_view bytes, LineEnds ends) noexcept {
  if (bytes.empty()) return 0;  // memchr must not be given the null of an empty view
  const auto before = [&](char byte, std::size_t end) {
    const auto* at = static_cast<const char*>(std::memchr(bytes.data(), byte, end));
    return at == nullptr ? end : static_cast<std::size_t>(at - bytes.data());
  };
  std::size_t end = bytes.size();
  if (ends != LineEnds::carriage_return) end = before(kLineFeed, end);
  end = before(kCarriageReturn, end);
  return before(kEndOfData, end);
}
inline constexpr std::size_t kBlockLength = 128;
// While nobody can see the conversion's progress (the RIP file is written under a name no one
// reads yet), the display file is read in blocks of this length and the RIP file written
// through a buffer of this length.
inline constexpr std::size_t kLargeBlockLength = std::size_t{64} * 1024;
// A buffered write: where its bytes end in the buffer and the location of the call that made it,
// so a failed flush can name the write that would have failed had it been made on its own. Only
// the records of the writes made are ever read, so the records are made without a value: the
// memory of those never used is not touched.
struct PendingWrite {
  std::uint32_t end;
  std::uint32_t location;
};
inline constexpr std::size_t kPendingWrites = 4096;

// Thrown by a read in large blocks that fails: the line being read is read again in blocks of
// kBlockLength from its start, so that the failure is met by the call that meets it without
// large blocks.
struct LargeBlockFailed {};

// A file written under a temporary name that takes the name `target` at close; `temporary` is
// empty while the temporary has no name.
struct Replacement {
  std::string target;
  std::string temporary;
};

// One open file. Other processes may change a file while it is open, so an input channel keeps
// only a small block and re-reads it at its read position before every use; an output channel
// keeps nothing back at all. Only while no one can watch (see read_in_large_blocks) does a
// channel read ahead or hold writes back.
class Channel {
 public:
  Channel(platform::FileSystem& files, ChannelNumber number, ChannelMode mode) noexcept
      : files_(files), number_(number), mode_(mode) {}

  [[nodiscard]] ChannelNumber number() const noexcept { return number_; }
  [[nodiscard]] platform::Handle handle() const noexcept { return handle_; }
  [[nodiscard]] ChannelMode mode() const noexcept { return mode_; }
  [[nodiscard]] bool is_device() const noexcept { return kind_ == ChannelKind::character_device; }
  // A disk file's bytes that come through a pipe, FIFO or socket: read once, in order.
  [[nodiscard]] bool is_stream() const noexcept { return stream_; }
  [[nodiscard]] const platform::FileIdentity& identity() const noexcept { return identity_; }

  // Gives the channel the file that the platform opened for it.
  void attach(platform::Handle handle, ChannelKind kind,
              const platform::FileIdentity& identity) noexcept {
    handle_ = handle;
    kind_ = kind;
    identity_ = identity;
  }

  // Describes the file open on `handle` and gives it to the channel as the kind of file it is;
  // refuses a directory.
  platform::FileKind attach_described(platform::Handle handle);

  // Input. The byte at the read position, fetching it from the file as the block rule says
  // (a disk file's block is re-read from the read position when `reread` is set or when the block
  // is used up); nullopt when the file has no bytes left there. Raises on a platform failure.
  std::optional<char> peek(bool reread);
  // Moves the read position past the byte that peek returned.
  void consume() noexcept;

  // The line ends of an input channel: undecided until the first line end is consumed.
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
    return {block_data() + block_position_, static_cast<std::size_t>(fill_ - block_position_)};
  }
  // Moves a disk file's read position past the first `count` bytes of buffered().
  void consume_buffered(std::size_t count) noexcept {
    block_position_ = static_cast<std::uint32_t>(block_position_ + count);
  }
  // A disk file's read position.
  [[nodiscard]] std::uint64_t read_position() const noexcept {
    return block_start_ + block_position_;
  }

  // Large blocks. An input channel given `block` (kLargeBlockLength bytes) reads the file in
  // blocks of that length and only when one is used up; an output channel given `buffer`
  // (kLargeBlockLength bytes) and `pending` (kPendingWrites records) keeps its writes until the
  // buffer is full or flushed. The channel does not own the memory.
  void read_in_large_blocks(char* block) noexcept;
  // An input channel on a stream: nobody can change bytes already in it, so its block is read
  // only when used up, in `block` (kLargeBlockLength bytes) when given, and never again.
  void read_as_stream(char* block) noexcept;
  void write_through_buffer(char* buffer, PendingWrite* pending) noexcept;
  [[nodiscard]] char* large_block() const noexcept { return large_block_; }
  [[nodiscard]] bool reads_large_blocks() const noexcept { return large_; }
  [[nodiscard]] char* write_buffer() const noexcept { return write_buffer_; }
  [[nodiscard]] PendingWrite* pending() const noexcept { return pending_; }
  // After a large read failed: reads in blocks of kBlockLength from `position` on.
  void fall_back_to(std::uint64_t position) noexcept;
  // An input channel reading large blocks: copies to `out`, which writes through its buffer, each
  // line from the read position on that the block holds whole together with what 128-byte
  // blocks would read for it, as reading it and writing its text (at `text_location`) and CR LF
  // (at `end_location`) would, and stops at the first line it does not hold so. Nothing is
  // allocated; a line ended by CR LF is moved with one copy. Raises only as the buffered writes
  // raise, when the buffer is flushed.
  void copy_held_lines(Channel& out, std::uint32_t text_location, std::uint32_t end_location);

  // Output: writes the bytes, or keeps them in the buffer. `location` is the call that makes the
  // write. Raises the write's error, stamped with the location of the write that failed.
  void write(std::string_view bytes, std::uint32_t location);
  // Writes what the buffer holds; on a failure, the buffer is emptied and the error raised
  // carries the location of the buffered write that holds the first byte not taken.
  void flush();

  // Output that replaces a file whole (see write_mode.h): the channel writes a temporary file,
  // which takes the target's place when the channel is closed.
  void replace_on_close(Replacement replacement) noexcept {
    replacement_ = std::move(replacement);
    replaces_ = true;
  }
  // The replacement, or nullptr when the channel writes its file as it is.
  [[nodiscard]] const Replacement* replacement() const noexcept {
    return replaces_ ? &replacement_ : nullptr;
  }

  // Output: the position that the next write lands at.
  [[nodiscard]] std::uint64_t write_position() const noexcept { return write_position_; }
  void advance_write_position(std::size_t count) noexcept { write_position_ += count; }

  Channel* next = nullptr;  // the channel opened before this one

 private:
  void reread_block();
  void write_now(std::string_view bytes);
  // Keeps a line's text and its CR LF in the write buffer as two writes would; `whole` is the
  // text followed by CR LF when the input holds it so, to be moved in one copy, else empty.
  void buffer_line(std::string_view text, std::string_view whole, std::uint32_t text_location,
                   std::uint32_t end_location);

  platform::FileSystem& files_;
  ChannelNumber number_;
  platform::Handle handle_ = -1;
  ChannelMode mode_;
  ChannelKind kind_ = ChannelKind::disk_file;
  platform::FileIdentity identity_;

  std::uint64_t block_start_ = 0;
  std::uint32_t block_position_ = 0;
  std::uint32_t fill_ = 0;
  std::array<char, kBlockLength> block_{};
  char* large_block_ = nullptr;   // given for large blocks
  bool large_ = false;            // reading in large blocks now
  bool stream_ = false;           // a stream's bytes, read once
  bool block_ends_file_ = false;  // the last large read found the end of the file
  // The read position at which the large block was last found to hold a whole line.
  std::uint64_t line_held_at_ = UINT64_MAX;
  [[nodiscard]] bool holds_line_ahead() const noexcept;
  // Whether what is buffered reaches to the end of the kBlockLength block that holds its byte
  // `last`, or the file ends with it: the blocks that small blocks would read up to that byte.
  [[nodiscard]] bool reaches_block_of(std::size_t last) const noexcept;
  [[nodiscard]] char* block_data() noexcept { return large_ ? large_block_ : block_.data(); }
  [[nodiscard]] const char* block_data() const noexcept {
    return large_ ? large_block_ : block_.data();
  }
  std::optional<char> device_byte_;  // a character device's byte taken but not consumed
  LineEnds line_ends_ = LineEnds::undecided;
  bool line_feed_may_follow_ = false;  // a device's line ended at a CR: a LF next is its end's

  std::uint64_t write_position_ = 0;
  char* write_buffer_ = nullptr;
  PendingWrite* pending_ = nullptr;
  std::uint32_t buffered_ = 0;       // bytes in the write buffer
  std::uint32_t pending_count_ = 0;  // writes they came from
  bool replaces_ = false;
  Replacement replacement_;
};

}  // namespace tessarel::textfile
