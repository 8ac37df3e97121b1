#include "textfile/lines.h"

#include <string>

#include "errors/run_time_error.h"
#include "textfile/unseen_copy.h"

namespace tessarel::textfile {
namespace {

// Gathers the bytes of one line into `line`.
void gather_line(InputChannel& channel, std::string& line) {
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

bool end_of_file(ChannelList& channels, ChannelNumber number) {
  InputChannel& channel = channels.find_input(number);
  const std::optional<char> byte =
      read_from_line_start(channel, [&] { return channel.peek(true); });
  return !byte || (!channel.is_device() && *byte == kEndOfData);
}

strings::StringValue read_line(ChannelList& channels, strings::StringSpace& space,
                               ChannelNumber number) {
  InputChannel& channel = channels.find_input(number);
  // The line is gathered here and stored once it is complete, so a line costs one new value.
  std::string line;
  const std::optional<std::string_view> held = read_from_line_start(channel, [&] {
    line.clear();
    const std::optional<std::string_view> whole = take_held_line(channel);
    if (!whole) gather_line(channel, line);
    return whole;
  });
  return space.store(held ? *held : std::string_view(line));
}

void write_text(ChannelList& channels, ChannelNumber number, const strings::StringValue& text,
                WriteTag tag) {
  write_text(channels, number, text.view(), tag);
}

void write_text(ChannelList& channels, ChannelNumber number, std::string_view text, WriteTag tag) {
  channels.find_output(number).write(text, tag);
}

void end_line(ChannelList& channels, ChannelNumber number, WriteTag tag) {
  channels.find_output(number).write("\r\n", tag);
}

void flush(ChannelList& channels, ChannelNumber number) {
  if (OutputChannel* channel = channels.output(number); channel != nullptr) channel->flush();
}

}  // namespace tessarel::textfile
