#pragma once

#include <cstdint>
#include <string_view>

#include "strings/string_space.h"
#include "strings/string_value.h"
#include "textfile/channel_list.h"

namespace tessarel::textfile {

// Reads one line without its line end. A line ends at a carriage return, which takes a line feed
// right after it along; a lone line feed is a line end too when the channel's rule says so (see
// LineEnds), else an ordinary byte. The end-of-data byte 26 and the end of the file end the data;
// a read that finds no byte before them raises 62.
strings::StringValue read_line(ChannelList& channels, strings::StringSpace& space,
                               ChannelNumber number);

// Writes the value's bytes in one platform write, or, on a channel that writes through a buffer,
// keeps them there. `location` is the call that writes: a failure is stamped with it, also when
// it is met later, when the buffer is flushed.
void write_text(ChannelList& channels, ChannelNumber number, const strings::StringValue& text,
                std::uint32_t location = 0);
// The same for a part of a value.
void write_text(ChannelList& channels, ChannelNumber number, std::string_view text,
                std::uint32_t location = 0);

// Writes the line end carriage return, line feed, as write_text writes.
void end_line(ChannelList& channels, ChannelNumber number, std::uint32_t location = 0);

}  // namespace tessarel::textfile
