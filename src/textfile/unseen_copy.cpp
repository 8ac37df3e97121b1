#include "textfile/unseen_copy.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "errors/run_time_error.h"
#include "strings/string_space.h"
#include "textfile/output_channel.h"

namespace tessarel::textfile {
namespace {

// Whether what is buffered reaches to the end of the kBlockLength block that holds its byte
// `last`, or the file ends with it: the blocks that small blocks would read up to that byte.
bool reaches_block_of(const InputChannel& channel, std::size_t last) noexcept {
  return channel.block_ends_file() ||
         channel.buffered().size() >= (last / kBlockLength + 1) * kBlockLength;
}

}  // namespace

bool holds_line_ahead(const InputChannel& channel) noexcept {
  const std::string_view rest = channel.buffered();
  const std::size_t limit = std::min(rest.size(), strings::kMaxStringLength + 1);
  const std::size_t run = ordinary_run(rest.substr(0, limit), channel.line_ends());
  std::size_t last = strings::kMaxStringLength;  // the index of the last byte looked at
  if (run < limit) {
    last = rest[run] == kCarriageReturn ? run + 1 : run;
  } else if (limit == rest.size()) {
    return channel.block_ends_file();  // the line goes on behind the block
  }
  return reaches_block_of(channel, last);
}

WriteBuffer::~WriteBuffer() {
  memory_.release(bytes_, kLargeBlockLength);
  memory_.release(records_, kWriteRecords * sizeof(WriteRecord));
}

bool WriteBuffer::keep(OutputChannel& channel, std::string_view bytes, WriteTag tag) {
  if (keep_if_room(bytes, tag)) return true;
  flush(channel);
  return keep_if_room(bytes, tag);
}

// Made here, and only called from here, so that the copy of a line compiles into one loop.
inline void WriteBuffer::keep_line(OutputChannel& channel, std::string_view text,
                                   std::string_view whole, WriteTag text_tag, WriteTag end_tag) {
  const std::uint32_t writes = text.empty() ? 1 : 2;  // an empty text is no write
  // Where neither write would flush the buffer first, both go in at once.
  if (!whole.empty() && whole.size() <= kLargeBlockLength - buffered_ &&
      count_ + writes <= kWriteRecords) {
    std::memcpy(bytes_ + buffered_, whole.data(), whole.size());
    if (!text.empty()) {
      records_[count_++] = {.end = static_cast<std::uint32_t>(buffered_ + text.size()),
                            .tag = text_tag};
    }
    buffered_ = static_cast<std::uint32_t>(buffered_ + whole.size());
    records_[count_++] = {.end = buffered_, .tag = end_tag};
    return;
  }
  channel.write(text, text_tag);
  channel.write("\r\n", end_tag);
}

void WriteBuffer::flush(OutputChannel& channel) {
  if (buffered_ == 0) return;
  const std::string_view bytes(bytes_, buffered_);
  const std::uint32_t count = count_;
  const std::uint64_t start = channel.write_position();
  buffered_ = 0;
  count_ = 0;
  try {
    channel.write_now(bytes);
  } catch (RunTimeError& error) {
    // The first byte the platform did not take: the write that holds it is the one that would
    // have failed had every write been made on its own, each before it having gone through whole.
    const std::uint64_t taken = channel.write_position() - start;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (records_[i].end > taken) {
        error.stamp(records_[i].tag);
        break;
      }
    }
    throw;
  }
}

void copy_unseen(ChannelList& channels, ChannelNumber input, ChannelNumber output) noexcept {
  InputChannel* from = channels.input(input);
  OutputChannel* to = channels.output(output);
  if (from == nullptr || to == nullptr || from->is_device() || from->is_stream() ||
      to->replacement() == nullptr || from->has_large_block() || to->write_buffer() != nullptr ||
      !channels.may_copy_unseen()) {
    return;
  }
  platform::Memory& memory = channels.memory();
  void* block = memory.allocate(kLargeBlockLength);
  void* buffer = block == nullptr ? nullptr : memory.allocate(kLargeBlockLength);
  void* records =
      buffer == nullptr ? nullptr : memory.allocate(kWriteRecords * sizeof(WriteRecord));
  if (records == nullptr) {
    if (buffer != nullptr) memory.release(buffer, kLargeBlockLength);
    if (block != nullptr) memory.release(block, kLargeBlockLength);
    return;
  }
  from->read_ahead(memory, static_cast<char*>(block));
  auto* made = static_cast<WriteRecord*>(records);
  std::uninitialized_default_construct_n(made, kWriteRecords);
  to->write_through(memory, static_cast<char*>(buffer), made);
}

void copy_held_lines(ChannelList& channels, ChannelNumber input, ChannelNumber output,
                     WriteTag text_tag, WriteTag end_tag) {
  InputChannel* from = channels.input(input);
  OutputChannel* to = channels.output(output);
  if (from == nullptr || to == nullptr || !from->reads_ahead() || to->write_buffer() == nullptr) {
    return;
  }
  WriteBuffer& buffer = *to->write_buffer();
  for (;;) {
    // The test for the end and the read of the line, made on the block: a line is held when its
    // line end and the byte after it are in the block, and the block reaches as far as the
    // 128-byte block with the last byte that reading the line looks at (holds_line_ahead), or
    // the file ends with it.
    const std::string_view rest = from->buffered();
    const std::size_t limit = std::min(rest.size(), strings::kMaxStringLength + 1);
    const std::size_t run = ordinary_run(rest.substr(0, limit), from->line_ends());
    if (run == limit || run + 1 == rest.size() || !from->ends_line(rest[run])) return;
    const bool carriage_return = rest[run] == kCarriageReturn;
    const std::size_t last = carriage_return ? run + 1 : run;
    if (!reaches_block_of(*from, last)) return;
    const bool as_written = carriage_return && rest[run + 1] == kLineFeed;  // CR LF already
    buffer.keep_line(*to, rest.substr(0, run),
                     as_written ? rest.substr(0, run + 2) : std::string_view(), text_tag, end_tag);
    if (from->line_ends() == LineEnds::undecided) {
      from->consume_buffered(run);
      from->consume_line_end(rest[run]);  // decides the rule at the first line end
    } else {
      from->consume_buffered(as_written ? run + 2 : run + 1);  // a LF after a CR is the CR's
    }
  }
}

std::optional<std::string_view> take_held_line(InputChannel& channel) {
  if (!channel.reads_large_blocks() || !channel.peek(true)) return std::nullopt;
  const std::string_view block = channel.buffered();
  const std::size_t run = ordinary_run(block, channel.line_ends());
  if (run > strings::kMaxStringLength || run + 1 >= block.size() ||
      !channel.ends_line(block[run])) {
    return std::nullopt;
  }
  channel.consume_buffered(run);
  channel.consume_line_end(block[run]);
  return block.substr(0, run);
}

}  // namespace tessarel::textfile
