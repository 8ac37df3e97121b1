#pragma once

// The memory of the copy in large blocks (unseen_copy.h), which the channels hold. While nobody can
// see the conversion's progress (the RIP file is written under a name no one reads yet, and the
// display file is a regular file), the display file is read in blocks of kLargeBlockLength and the
// RIP file written through a buffer of that length. It gives the same bytes and the same failure,
// at the same call, as the exact copy in blocks of kBlockLength with one write per text and line
// end.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/memory.h"

namespace tessarel::textfile {

class InputChannel;
class OutputChannel;

inline constexpr std::size_t kLargeBlockLength = std::size_t{64} * 1024;

// The caller's name for a write, given with it and stamped on its failure: a failed flush names
// the buffered write that would have failed had it been made on its own.
using WriteTag = std::uint32_t;

// A buffered write: where its bytes end in the buffer and its tag. Only the records of the writes
// made are ever read, so the records are made without a value: the memory of those never used is
// not touched.
struct WriteRecord {
  std::uint32_t end;
  WriteTag tag;
};
inline constexpr std::size_t kWriteRecords = 4096;

// Thrown by a large read that fails; caught only by read_from_line_start.
struct LargeBlockFailed {};

// Whether the input channel's block holds, from its read position on, every byte that reading
// the line there in blocks of kBlockLength would read: the blocks from the line's start up to the
// one with the last byte looked at (the byte after its carriage return, its end-of-data byte, or
// the byte that makes it too long). A failure on the way is then met at the line's start, where
// the small blocks meet it too.
[[nodiscard]] bool holds_line_ahead(const InputChannel& channel) noexcept;

// The copy's read side, held by the input channel: the large block (kLargeBlockLength bytes from
// the memory seam, released with it) and the read position at which it was last found to hold a
// whole line.
class ReadAhead {
 public:
  ReadAhead(platform::Memory& memory, char* block) noexcept : memory_(memory), block_(block) {}
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  ~ReadAhead() { memory_.release(block_, kLargeBlockLength); }

  [[nodiscard]] std::span<char> block() const noexcept { return {block_, kLargeBlockLength}; }
  // At a line's start (`position`): whether the block must be read again from there, as it does
  // not hold every byte that reading the line in blocks of kBlockLength would read. A line's
  // start is tested once, though the end test and the read both ask.
  [[nodiscard]] bool must_reread(const InputChannel& channel, std::uint64_t position) noexcept {
    if (line_held_at_ == position) return false;
    line_held_at_ = position;
    return !holds_line_ahead(channel);
  }

 private:
  platform::Memory& memory_;
  char* block_;
  std::uint64_t line_held_at_ = UINT64_MAX;
};

// The copy's write side, held by the output channel: the write buffer (kLargeBlockLength bytes)
// and a record of each write kept in it (kWriteRecords), from the memory seam, released with it.
class WriteBuffer {
 public:
  WriteBuffer(platform::Memory& memory, char* bytes, WriteRecord* records) noexcept
      : memory_(memory), bytes_(bytes), records_(records) {}
  WriteBuffer(const WriteBuffer&) = delete;
  WriteBuffer& operator=(const WriteBuffer&) = delete;
  ~WriteBuffer();

  // Keeps the bytes when they fit in the buffer as it is; false otherwise, nothing done.
  bool keep_if_room(std::string_view bytes, WriteTag tag) noexcept {
    if (bytes.size() > kLargeBlockLength - buffered_ || count_ == kWriteRecords) return false;
    bytes.copy(bytes_ + buffered_, bytes.size());
    buffered_ = static_cast<std::uint32_t>(buffered_ + bytes.size());
    records_[count_++] = {.end = buffered_, .tag = tag};
    return true;
  }
  // Keeps the bytes, after writing what the buffer holds when they do not fit; false when they
  // are longer than the buffer, to be written on their own.
  bool keep(OutputChannel& channel, std::string_view bytes, WriteTag tag);
  // Keeps a line's text and its CR LF as two writes would; `whole` is the text followed by CR LF
  // when the input holds it so, to be moved in one copy, else empty.
  void keep_line(OutputChannel& channel, std::string_view text, std::string_view whole,
                 WriteTag text_tag, WriteTag end_tag);
  // Writes what the buffer holds; on a failure, the buffer is emptied and the error raised is
  // stamped with the tag of the write that holds the first byte the platform did not take.
  void flush(OutputChannel& channel);

 private:
  platform::Memory& memory_;
  char* bytes_;
  WriteRecord* records_;
  std::uint32_t buffered_ = 0;  // bytes in the buffer
  std::uint32_t count_ = 0;     // writes they came from
};

}  // namespace tessarel::textfile
