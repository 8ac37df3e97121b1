#pragma once

// The copy in large blocks (large_blocks.h): entered by copy_unseen, right after the RIP file is
// opened; the copy loop's one other call into it is copy_held_lines, before each end test. The
// channels' reads and writes go through its ReadAhead and WriteBuffer while they have them.

#include <optional>
#include <string_view>

#include "textfile/channel_list.h"
#include "textfile/input_channel.h"
#include "textfile/large_blocks.h"

namespace tessarel::textfile {

// The one entry: when the output channel replaces its file and the input channel reads a regular
// file, gives them a ReadAhead and a WriteBuffer. Otherwise, when the channel list's platform says
// no, or when the memory is refused, nothing changes.
void copy_unseen(ChannelList& channels, ChannelNumber input, ChannelNumber output) noexcept;

// While copying unseen: copies the lines that the input's large block holds whole, with what
// blocks of kBlockLength would read for each, as a test for the end, a read of the line and the
// writes of its text (`text_tag`) and CR LF (`end_tag`) would, line after line, without a string
// value; stops at the first line it does not hold so. Otherwise does nothing. Raises only as the
// buffered writes raise, when the buffer is flushed.
void copy_held_lines(ChannelList& channels, ChannelNumber input, ChannelNumber output,
                     WriteTag text_tag, WriteTag end_tag);

// Reading in a large block (ahead, or a stream's): the line at the read position when the block
// holds it whole with the byte after its line end, consumed with its line end; nullopt otherwise,
// nothing consumed.
std::optional<std::string_view> take_held_line(InputChannel& channel);

// Makes `read` at the input channel's line start; when a large read fails on the way, the channel
// reads in blocks of kBlockLength from the line's start on and `read` is made again, so that the
// failure, if it is still there, is met by the same call as without large blocks.
template <class Read>
auto read_from_line_start(InputChannel& channel, Read read) {
  const std::uint64_t start = channel.read_position();
  try {
    return read();
  } catch (const LargeBlockFailed&) {
    channel.fall_back_to(start);
    return read();
  }
}

}  // namespace tessarel::textfile
