#include "textfile/channel.h"

#include <span>

#include "textfile/platform_errors.h"

namespace tessarel::textfile {

void Channel::reread_block() {
  const std::uint64_t read_position = block_start_ + block_position_;
  const auto result = files_.read_at(handle_, read_position, std::span<char>(block_));
  if (result.error != 0) raise_platform_error(result.error);
  block_start_ = read_position;
  block_position_ = 0;
  fill_ = static_cast<std::uint16_t>(result.value);
}

std::optional<char> Channel::peek(bool reread) {
  if (is_device()) {
    if (!device_byte_) {
      char byte = 0;
      const auto result = files_.read(handle_, std::span<char>(&byte, 1));
      if (result.error != 0) raise_platform_error(result.error);
      if (result.value == 0) return std::nullopt;
      device_byte_ = byte;
    }
    return device_byte_;
  }
  if (reread || block_position_ == fill_) {
    reread_block();
    if (fill_ == 0) return std::nullopt;
  }
  return block_[block_position_];
}

void Channel::consume() noexcept {
  if (is_device()) {
    device_byte_.reset();
  } else {
    ++block_position_;
  }
}

}  // namespace tessarel::textfile
