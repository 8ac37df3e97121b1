#include "textfile/output_channel.h"

#include <span>

#include "errors/run_time_error.h"
#include "textfile/platform_errors.h"

namespace tessarel::textfile {

void OutputChannel::write_now(std::string_view bytes) {
  const auto result = files_.write(handle(), std::span(bytes));
  // The bytes taken before a failure are in the file: the close keeps them.
  write_position_ += result.value;
  if (result.error != 0) raise_write_error(result.error, is_device());
  if (result.value < bytes.size()) raise_short_write(is_device());
}

void OutputChannel::write_unbuffered(std::string_view bytes, WriteTag tag) {
  if (buffer_ && buffer_->keep(*this, bytes, tag)) return;
  try {
    write_now(bytes);
  } catch (RunTimeError& error) {
    error.stamp(tag);
    throw;
  }
}

void OutputChannel::flush() {
  if (buffer_) buffer_->flush(*this);
}

}  // namespace tessarel::textfile
