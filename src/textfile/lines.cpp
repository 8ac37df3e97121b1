#include "textfile/lines.h"

#include <string>

#include "errors/run_time_error.h"

namespace tessarel::textfile {
namespace {

Channel& output_channel(ChannelList& channels, ChannelNumber number) {
  Channel& channel = channels.find(number);
  if (channel.mode() != ChannelMode::output) throw RunTimeError(errors::kBadFileMode);
  return channel;
}

// Gathers the bytes of one line into `line`.
void gather_line(Channel& channel, std::string& line) {
  bool reread = true;  // a shared file is read afresh at the start of every line
  for (;;) {
    const std::optional<char> byte = channel.peek(reread);
    reread = false;
    if (!byte || *byte == kEndOfData) {
      if (line.empty()) throw RunTimeError(errors::kInputPastEnd);
      return;
    }
    if (channel.ends_line(*byte)) {
      channel.consume_line_end(*byte);
      return;
    }
    // The ordinary bytes left in a disk file's block are taken in one step. The next peek reads
    // the block again exactly where taking them one by one would: when it is used up.
    const std::string_view block = channel.buffered();
    const std::size_t run = ordinary_run(block, channel.line_ends());
    if (run > 0) {
      if (run > strings::kMaxStringLength - line.size()) throw RunTimeError(errors::kStringTooLong);
      line.append(block.data(), run);
      channel.consume_buffered(run);
      continue;
    }
    channel.consume();
    if (line.size() == strings::kMaxStringLength) throw RunTimeError(errors::kStringTooLong);
    line.push_back(*byte);
  }
}

}  // namespace

strings::StringValue read_line(ChannelList& channels, strings::StringSpace& space,
                               ChannelNumber number) {
  Channel& channel = channels.find(number);
  if (channel.mode() != ChannelMode::input) throw RunTimeError(errors::kBadFileMode);

  // The line is gathered here and stored once it is complete, so a line costs one new value.
  std::string line;
  const std::uint64_t start = channel.read_position();
  try {
    if (channel.reads_large_blocks() && channel.peek(true)) {
      // A line that lies whole in the block, with the byte after its line end, is stored
      // straight from there.
      const std::string_view block = channel.buffered();
      const std::size_t run = ordinary_run(block, channel.line_ends());
      if (run <= strings::kMaxStringLength && run + 1 < block.size() &&
          channel.ends_line(block[run])) {
        channel.consume_buffered(run);
        channel.consume_line_end(block[run]);
        return space.store(block.substr(0, run));
      }
    }
    gather_line(channel, line);
  } catch (const LargeBlockFailed&) {
    // The line is read again as it is without large blocks, so that the failure, if it is still
    // there, is met by the same call.
    channel.fall_back_to(start);
    line.clear();
    gather_line(channel, line);
  }
  return space.store(line);
}

void write_text(ChannelList& channels, ChannelNumber number, const strings::StringValue& text,
                std::uint32_t location) {
  write_text(channels, number, text.view(), location);
}

void write_text(ChannelList& channels, ChannelNumber number, std::string_view text,
                std::uint32_t location) {
  output_channel(channels, number).write(text, location);
}

void end_line(ChannelList& channels, ChannelNumber number, std::uint32_t location) {
  output_channel(channels, number).write("\r\n", location);
}

}  // namespace tessarel::textfile
