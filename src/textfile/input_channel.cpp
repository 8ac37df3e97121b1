#include "textfile/input_channel.h"

#include <utility>

#include "textfile/platform_errors.h"

namespace tessarel::textfile {

InputChannel::~InputChannel() {
  if (stream_block_ != nullptr) stream_memory_->release(stream_block_, kLargeBlockLength);
}

void InputChannel::reread_block() {
  const std::uint64_t read_position = block_start_ + block_position_;
  const std::span<char> into = block();
  if (stream_) {
    // The next bytes, as many as have come: there is nothing to read again.
    const auto result = files_.read(handle(), into);
    if (result.error != 0) raise_platform_error(result.error);
    block_start_ = read_position;
    block_position_ = 0;
    fill_ = static_cast<std::uint32_t>(result.value);
    return;
  }
  const auto result = files_.read_at(handle(), read_position, into);
  if (result.error != 0) {
    if (reads_ahead()) throw LargeBlockFailed{};
    raise_platform_error(result.error);
  }
  block_start_ = read_position;
  block_position_ = 0;
  fill_ = static_cast<std::uint32_t>(result.value);
  block_ends_file_ = result.value < into.size();
}

void InputChannel::read_as_stream(platform::Memory& memory) noexcept {
  stream_ = true;
  stream_memory_ = &memory;
  stream_block_ = static_cast<char*>(memory.allocate(kLargeBlockLength));
  if (stream_block_ != nullptr) use_block({stream_block_, kLargeBlockLength});
}

void InputChannel::read_ahead(platform::Memory& memory, char* block) noexcept {
  ahead_.emplace(memory, block);
  use_block(ahead_->block());
  block_start_ = read_position();  // the next use reads a large block from here
  block_position_ = 0;
  fill_ = 0;
}

void InputChannel::fall_back_to(std::uint64_t position) noexcept {
  fell_back_ = true;
  use_block(block_);
  block_start_ = position;
  block_position_ = 0;
  fill_ = 0;
}

std::optional<char> InputChannel::peek(bool reread) {
  if (is_device()) {
    while (!device_byte_) {
      char byte = 0;
      const auto result = files_.read(handle(), std::span<char>(&byte, 1));
      if (result.error != 0) raise_platform_error(result.error);
      if (result.value == 0) return std::nullopt;
      if (!std::exchange(line_feed_may_follow_, false) || byte != kLineFeed) device_byte_ = byte;
    }
    return device_byte_;
  }
  // Reading ahead or on a stream, the block is read again only when it is used up, or, ahead, at
  // a line's start when it does not hold what small blocks would read for the line: no other
  // process can tell.
  bool refill = block_position_ == fill_ || (reread && !reads_ahead() && !stream_);
  if (reread && reads_ahead()) {
    const bool not_held = ahead_->must_reread(*this, read_position());
    refill = refill || not_held;
  }
  if (refill) {
    reread_block();
    if (fill_ == 0) return std::nullopt;
  }
  return block()[block_position_];
}

void InputChannel::consume_line_end(char byte) {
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

void InputChannel::consume() noexcept {
  if (is_device()) {
    device_byte_.reset();
  } else {
    ++block_position_;
  }
}

}  // namespace tessarel::textfile
