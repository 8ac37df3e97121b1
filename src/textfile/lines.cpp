#include "textfile/lines.h"

#include <span>
#include <string>

#include "errors/run_time_error.h"
#include "textfile/platform_errors.h"

namespace tessarel::textfile {
namespace {

Channel& output_channel(ChannelList& channels, ChannelNumber number) {
  Channel& channel = channels.find(number);
  if (channel.mode() != ChannelMode::output) throw RunTimeError(errors::kBadFileMode);
  return channel;
}

void write_through(ChannelList& channels, Channel& channel, std::string_view bytes) {
  if (bytes.empty()) return;
  const auto result = channels.files().write(channel.handle(), std::span(bytes));
  // The bytes taken before a failure are in the file: the close keeps them.
  channel.advance_write_position(result.value);
  if (result.error != 0) raise_write_error(result.error, channel.is_device());
  if (result.value < bytes.size()) raise_short_write(channel.is_device());
}

}  // namespace

strings::StringValue read_line(ChannelList& channels, strings::StringSpace& space,
                               ChannelNumber number) {
  Channel& channel = channels.find(number);
  if (channel.mode() != ChannelMode::input) throw RunTimeError(errors::kBadFileMode);

  // The line is gathered here and stored once it is complete, so a line costs one new value.
  std::string line;
  bool reread = true;  // a shared file is read afresh at the start of every line
  for (;;) {
    const std::optional<char> byte = channel.peek(reread);
    reread = false;
    if (!byte || *byte == kEndOfData) {
      if (line.empty()) throw RunTimeError(errors::kInputPastEnd);
      break;
    }
    if (*byte != kCarriageReturn) {
      // The ordinary bytes left in a disk file's block are taken in one step. The next peek
      // reads the block again exactly where taking them one by one would: when it is used up.
      const std::string_view block = channel.buffered();
      std::size_t run = 0;
      while (run < block.size() && block[run] != kCarriageReturn && block[run] != kEndOfData) {
        ++run;
      }
      if (run > 0) {
        if (run > strings::kMaxStringLength - line.size()) {
          throw RunTimeError(errors::kStringTooLong);
        }
        line.append(block.data(), run);
        channel.consume_buffered(run);
        continue;
      }
    }
    channel.consume();
    if (*byte == kCarriageReturn) {
      if (!channel.is_device()) {
        if (const std::optional<char> next = channel.peek(false); next == kLineFeed) {
          channel.consume();
        }
      }
      break;
    }
    if (line.size() == strings::kMaxStringLength) throw RunTimeError(errors::kStringTooLong);
    line.push_back(*byte);
  }
  return space.store(line);
}

void write_text(ChannelList& channels, ChannelNumber number, const strings::StringValue& text) {
  Channel& channel = output_channel(channels, number);
  write_through(channels, channel, text.view());
}

void end_line(ChannelList& channels, ChannelNumber number) {
  Channel& channel = output_channel(channels, number);
  write_through(channels, channel, "\r\n");
}

}  // namespace tessarel::textfile
