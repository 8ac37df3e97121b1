#include "textfile/channel.h"

#include <algorithm>
#include <cerrno>
#include <span>
#include <utility>

#include "errors/run_time_error.h"
#include "strings/string_space.h"
#include "textfile/platform_errors.h"

namespace tessarel::textfile {

platform::FileKind Channel::attach_described(platform::Handle handle) {
  const auto info = files_.describe(handle);
  if (info.error != 0) raise_platform_error(info.error);
  if (info.value.kind == platform::FileKind::directory) raise_platform_error(EISDIR);
  // The bytes read from a pipe are a file's, not keys pressed at a terminal: read with the rules
  // of a disk file. Written, a pipe is a device: nothing cuts it to a length.
  const bool disk = info.value.kind == platform::FileKind::regular ||
                    (info.value.kind == platform::FileKind::stream && mode_ == ChannelMode::input);
  attach(handle, disk ? ChannelKind::disk_file : ChannelKind::character_device,
         info.value.identity);
  return info.value.kind;
}

void Channel::reread_block() {
  const std::uint64_t read_position = block_start_ + block_position_;
  const std::span<char> block =
      large_ ? std::span<char>(large_block_, kLargeBlockLength) : std::span<char>(block_);
  if (stream_) {
    // The next bytes, as many as have come: there is nothing to read again.
    const auto result = files_.read(handle_, block);
    if (result.error != 0) raise_platform_error(result.error);
    block_start_ = read_position;
    block_position_ = 0;
    fill_ = static_cast<std::uint32_t>(result.value);
    return;
  }
  const auto result = files_.read_at(handle_, read_position, block);
  if (result.error != 0) {
    if (large_) throw LargeBlockFailed{};
    raise_platform_error(result.error);
  }
  block_start_ = read_position;
  block_position_ = 0;
  fill_ = static_cast<std::uint32_t>(result.value);
  block_ends_file_ = result.value < block.size();
}

// Whether the large block holds, from the read position on, every byte that reading the line
// there in blocks of kBlockLength would read: the blocks from the line's start up to the one
// with the last byte looked at (the byte after its carriage return, its end-of-data byte, or the
// byte that makes it too long). A failure on the way is then met at the line's start, where the
// small blocks meet it too.
bool Channel::holds_line_ahead() const noexcept {
  const std::string_view rest = buffered();
  const std::size_t limit = std::min(rest.size(), strings::kMaxStringLength + 1);
  const std::size_t run = ordinary_run(rest.substr(0, limit), line_ends_);
  std::size_t last = strings::kMaxStringLength;  // the index of the last byte looked at
  if (run < limit) {
    last = rest[run] == kCarriageReturn ? run + 1 : run;
  } else if (limit == rest.size()) {
    return block_ends_file_;  // the line goes on behind the block
  }
  return reaches_block_of(last);
}

bool Channel::reaches_block_of(std::size_t last) const noexcept {
  return block_ends_file_ || buffered().size() >= (last / kBlockLength + 1) * kBlockLength;
}

// Made here, and only called from here, so that the copy of a line compiles into one loop.
inline void Channel::buffer_line(std::string_view text, std::string_view whole,
                                 std::uint32_t text_location, std::uint32_t end_location) {
  const std::uint32_t writes = text.empty() ? 1 : 2;  // an empty text is no write
  // Where neither write would flush the buffer first, both go in at once.
  if (!whole.empty() && whole.size() <= kLargeBlockLength - buffered_ &&
      pending_count_ + writes <= kPendingWrites) {
    std::memcpy(write_buffer_ + buffered_, whole.data(), whole.size());
    if (!text.empty()) {
      pending_[pending_count_++] = {.end = static_cast<std::uint32_t>(buffered_ + text.size()),
                                    .location = text_location};
    }
    buffered_ = static_cast<std::uint32_t>(buffered_ + whole.size());
    pending_[pending_count_++] = {.end = buffered_, .location = end_location};
    return;
  }
  write(text, text_location);
  write("\r\n", end_location);
}

void Channel::copy_held_lines(Channel& out, std::uint32_t text_location,
                              std::uint32_t end_location) {
  if (!large_ || out.write_buffer_ == nullptr) return;
  for (;;) {
    // The test for the end and the read of the line, made on the block: a line is held when its
    // line end and the byte after it are in the block, and the block reaches as far as the
    // 128-byte block with the last byte that reading the line looks at (holds_line_ahead), or
    // the file ends with it.
    const std::string_view rest = buffered();
    const std::size_t limit = std::min(rest.size(), strings::kMaxStringLength + 1);
    const std::size_t run = ordinary_run(rest.substr(0, limit), line_ends_);
    if (run == limit || run + 1 == rest.size() || !ends_line(rest[run])) return;
    const bool carriage_return = rest[run] == kCarriageReturn;
    const std::size_t last = carriage_return ? run + 1 : run;
    if (!reaches_block_of(last)) return;
    const bool as_written = carriage_return && rest[run + 1] == kLineFeed;  // CR LF already
    out.buffer_line(rest.substr(0, run), as_written ? rest.substr(0, run + 2) : std::string_view(),
                    text_location, end_location);
    if (line_ends_ == LineEnds::undecided) {
      consume_buffered(run);
      consume_line_end(rest[run]);  // decides the rule at the first line end
    } else {
      consume_buffered(as_written ? run + 2 : run + 1);  // a LF after a CR is the CR's
    }
  }
}

void Channel::read_in_large_blocks(char* block) noexcept {
  large_block_ = block;
  large_ = true;
  block_start_ = read_position();  // the next use reads a large block from here
  block_position_ = 0;
  fill_ = 0;
}

void Channel::read_as_stream(char* block) noexcept {
  stream_ = true;
  if (block != nullptr) {
    large_block_ = block;
    large_ = true;
  }
}

void Channel::fall_back_to(std::uint64_t position) noexcept {
  large_ = false;
  block_start_ = position;
  block_position_ = 0;
  fill_ = 0;
}

void Channel::write_through_buffer(char* buffer, PendingWrite* pending) noexcept {
  write_buffer_ = buffer;
  pending_ = pending;
}

void Channel::write_now(std::string_view bytes) {
  const auto result = files_.write(handle_, std::span(bytes));
  // The bytes taken before a failure are in the file: the close keeps them.
  advance_write_position(result.value);
  if (result.error != 0) raise_write_error(result.error, is_device());
  if (result.value < bytes.size()) raise_short_write(is_device());
}

void Channel::write(std::string_view bytes, std::uint32_t location) {
  if (bytes.empty()) return;
  if (write_buffer_ != nullptr) {
    if (bytes.size() > kLargeBlockLength - buffered_ || pending_count_ == kPendingWrites) flush();
    if (bytes.size() <= kLargeBlockLength - buffered_) {
      bytes.copy(write_buffer_ + buffered_, bytes.size());
      buffered_ = static_cast<std::uint32_t>(buffered_ + bytes.size());
      pending_[pending_count_++] = {.end = buffered_, .location = location};
      return;
    }
  }
  try {
    write_now(bytes);
  } catch (RunTimeError& error) {
    error.stamp(location);
    throw;
  }
}

void Channel::flush() {
  if (buffered_ == 0) return;
  const std::string_view bytes(write_buffer_, buffered_);
  const std::uint32_t count = pending_count_;
  const std::uint64_t start = write_position_;
  buffered_ = 0;
  pending_count_ = 0;
  try {
    write_now(bytes);
  } catch (RunTimeError& error) {
    // The first byte the platform did not take: the write that holds it is the one that would
    // have failed had every write been made on its own, each before it having gone through whole.
    const std::uint64_t taken = write_position_ - start;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (pending_[i].end > taken) {
        error.stamp(pending_[i].location);
        break;
      }
    }
    throw;
  }
}

std::optional<char> Channel::peek(bool reread) {
  if (is_device()) {
    while (!device_byte_) {
      char byte = 0;
      const auto result = files_.read(handle_, std::span<char>(&byte, 1));
      if (result.error != 0) raise_platform_error(result.error);
      if (result.value == 0) return std::nullopt;
      if (!std::exchange(line_feed_may_follow_, false) || byte != kLineFeed) device_byte_ = byte;
    }
    return device_byte_;
  }
  // In large blocks the block is read again only when it is used up, or at a line's start when
  // it does not hold what small blocks would read for the line: no other process can tell.
  bool refill = block_position_ == fill_ || (reread && !large_ && !stream_);
  if (reread && large_ && !stream_ && line_held_at_ != read_position()) {
    refill = refill || !holds_line_ahead();
    line_held_at_ = read_position();  // a line's start is tested twice: at the end test and read
  }
  if (refill) {
    reread_block();
    if (fill_ == 0) return std::nullopt;
  }
  return block_data()[block_position_];
}

void Channel::consume_line_end(char byte) {
  consume();
  if (line_ends_ == LineEnds::undecided) {
    line_ends_ = byte == kLineFeed ? LineEnds::any : LineEnds::carriage_return;
  }
  if (byte != kCarriageReturn) return;
  if (is_device()) {
    line_feed_may_follow_ = line_ends_ == LineEnds::any;
  } else if (peek(false) == kLineFeed) {
    consume();
  }
}

void Channel::consume() noexcept {
  if (is_device()) {
    device_byte_.reset();
  } else {
    ++block_position_;
  }
}

}  // namespace tessarel::textfile
