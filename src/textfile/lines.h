#pragma once

#include <string_view>

#include "strings/string_space.h"
#include "strings/string_value.h"
#include "textfile/channel_list.h"
#include "textfile/large_blocks.h"

namespace tessarel::textfile {

// True when an input channel has no readable data left at its read position.
bool end_of_file(ChannelList& channels, ChannelNumber number);

// Reads one line without its line end. A line ends at a carriage return, which takes a line feed
// right after it along; a lone line feed is a line end too when the channel's rule says so (see
// LineEnds), else an ordinary byte. The end-of-data byte 26 and the end of the file end the data;
// a read that finds no byte before them raises 62.
strings::StringValue read_line(ChannelList& channels, strings::StringSpace& space,
                               ChannelNumber number);

// Writes the value's bytes in one platform write, or, on a channel that writes through a buffer,
// keeps them there. `tag` is the caller's name for the write: a failure is stamped with it, also
// when it is met later, when the buffer is flushed.
void write_text(ChannelList& channels, ChannelNumber number, const strings::StringValue& text,
                WriteTag tag = 0);
// The same for a part of a value.
void write_text(ChannelList& channels, ChannelNumber number, std::string_view text,
                WriteTag tag = 0);

// Writes the line end carriage return, line feed, as write_text writes.
void end_line(ChannelList& channels, ChannelNumber number, WriteTag tag = 0);

// Writes what an output channel holds in its buffer; nothing when the channel is not open.
void flush(ChannelList& channels, ChannelNumber number);

}  // namespace tessarel::textfile
