#include "textfile/channel_list.h"

#include <memory>
#include <new>

#include "errors/run_time_error.h"
#include "textfile/file_name.h"
#include "textfile/name_resolver.h"
#include "textfile/platform_errors.h"
#include "textfile/write_mode.h"

namespace tessarel::textfile {

using platform::Access;
using platform::FileKind;

ChannelList::~ChannelList() {
  while (head_ != nullptr && close_all() != 0) {
  }
}

Channel* ChannelList::search(ChannelNumber number) const noexcept {
  for (Channel* channel = head_; channel != nullptr; channel = channel->next) {
    if (channel->number() == number) return channel;
  }
  return nullptr;
}

Channel& ChannelList::find(ChannelNumber number) {
  Channel* channel = search(number);
  if (channel == nullptr) throw RunTimeError(errors::kChannelNotOpen);
  return *channel;
}

void ChannelList::unlink(Channel& channel) noexcept {
  for (Channel** link = &head_; *link != nullptr; link = &(*link)->next) {
    if (*link == &channel) {
      *link = channel.next;
      return;
    }
  }
}

void ChannelList::destroy(Channel& channel) noexcept {
  if (channel.large_block() != nullptr) memory_.release(channel.large_block(), kLargeBlockLength);
  if (channel.write_buffer() != nullptr) {
    memory_.release(channel.write_buffer(), kLargeBlockLength);
    memory_.release(channel.pending(), kPendingWrites * sizeof(PendingWrite));
  }
  channel.~Channel();
  memory_.release(&channel, sizeof(Channel));
}

ChannelList::NameOnDisk& ChannelList::named(ChannelNumber number) {
  for (auto& [named_number, name] : names_) {
    if (named_number == number) return name;
  }
  return names_.emplace_back(number, NameOnDisk{}).second;
}

ChannelList::NameOnDisk ChannelList::name_on_disk(ChannelNumber number) const {
  for (const auto& [named_number, name] : names_) {
    if (named_number == number) return name;
  }
  return {};
}

void ChannelList::open_input(ChannelNumber number, strings::StringValue name, LineEnds ends) {
  open(number, name, ChannelMode::input);
  find(number).set_line_ends(ends);
}

void ChannelList::open_output(ChannelNumber number, strings::StringValue name) {
  open(number, name, ChannelMode::output);
}

void ChannelList::open(ChannelNumber number, const strings::StringValue& name, ChannelMode mode) {
  const std::string prepared = prepare_file_name(name.view());
  if (search(number) != nullptr) throw RunTimeError(errors::kChannelAlreadyOpen);

  void* memory = memory_.allocate(sizeof(Channel));
  if (memory == nullptr) throw RunTimeError(errors::kOutOfMemory);
  auto* channel = new (memory) Channel(files_, number, mode);
  channel->next = head_;
  head_ = channel;
  try {
    if (names_device(prepared)) throw RunTimeError(errors::kBadFileMode);
    open_file(*channel, prepared, mode);
  } catch (...) {
    unlink(*channel);
    destroy(*channel);
    throw;
  }
}

void ChannelList::open_file(Channel& channel, const std::string& prepared, ChannelMode mode) {
  const bool output = mode == ChannelMode::output;
  const ResolvedName name = resolve_name(files_, prepared, output);
  named(channel.number()) = {.name = name.path, .existed = false};
  if (name.lookup_error != 0) raise_platform_error(name.lookup_error);
  if (name.directory_missing) throw RunTimeError(errors::kPathNotFound);
  if (output) {
    open_for_writing(files_, channel, name.path, named(channel.number()).existed);
    return;
  }

  const auto opened = files_.open(name.path, Access::read);
  if (opened.error != 0) raise_platform_error(opened.error);
  const platform::Handle handle = opened.value;
  try {
    const FileKind kind = channel.attach_described(handle);
    if (kind == FileKind::regular) {
      channel.peek(true);
    } else if (kind == FileKind::stream) {
      // Read in large blocks when the memory is there; nothing yet, as a device.
      channel.read_as_stream(static_cast<char*>(memory_.allocate(kLargeBlockLength)));
    } else if (kind == FileKind::terminal) {
      if (const int error = files_.make_raw(handle); error != 0) raise_platform_error(error);
    }
  } catch (...) {
    files_.close(handle);
    throw;
  }
}

void ChannelList::close(ChannelNumber number) {
  Channel* channel = search(number);
  if (channel == nullptr) return;
  unlink(*channel);
  if (channel->replacement() != nullptr) {
    try {
      commit(files_, *channel);
    } catch (...) {
      destroy(*channel);
      throw;
    }
    destroy(*channel);
    return;
  }
  int failure = 0;
  if (channel->mode() == ChannelMode::output && !channel->is_device()) {
    // Set the length to the end of what this channel wrote.
    failure = files_.truncate(channel->handle(), channel->write_position());
  }
  if (const int error = files_.close(channel->handle()); error != 0) failure = error;
  destroy(*channel);
  if (failure != 0) raise_platform_error(failure);
}

int ChannelList::close_all() noexcept {
  while (head_ != nullptr) {
    if (head_->replacement() != nullptr) {
      Channel& channel = *head_;
      unlink(channel);
      discard(files_, channel);
      destroy(channel);
      continue;
    }
    try {
      close(head_->number());
    } catch (const RunTimeError& error) {
      return error.number();
    }
  }
  return 0;
}

bool ChannelList::end_of_file(ChannelNumber number) {
  Channel& channel = find(number);
  if (channel.mode() == ChannelMode::output) throw RunTimeError(errors::kBadFileMode);
  const std::uint64_t start = channel.read_position();
  std::optional<char> byte;
  try {
    byte = channel.peek(true);
  } catch (const LargeBlockFailed&) {
    channel.fall_back_to(start);  // met again by the read that meets it without large blocks
    byte = channel.peek(true);
  }
  return !byte || (!channel.is_device() && *byte == kEndOfData);
}

void ChannelList::copy_unseen(ChannelNumber input, ChannelNumber output) noexcept {
  Channel* from = search(input);
  Channel* to = search(output);
  if (from == nullptr || to == nullptr || from->mode() != ChannelMode::input || from->is_device() ||
      from->is_stream() || to->replacement() == nullptr || from->large_block() != nullptr ||
      to->write_buffer() != nullptr || !may_copy_unseen_) {
    return;
  }
  void* block = memory_.allocate(kLargeBlockLength);
  void* buffer = block == nullptr ? nullptr : memory_.allocate(kLargeBlockLength);
  void* pending =
      buffer == nullptr ? nullptr : memory_.allocate(kPendingWrites * sizeof(PendingWrite));
  if (pending == nullptr) {
    if (buffer != nullptr) memory_.release(buffer, kLargeBlockLength);
    if (block != nullptr) memory_.release(block, kLargeBlockLength);
    return;
  }
  from->read_in_large_blocks(static_cast<char*>(block));
  auto* records = static_cast<PendingWrite*>(pending);
  std::uninitialized_default_construct_n(records, kPendingWrites);
  to->write_through_buffer(static_cast<char*>(buffer), records);
}

void ChannelList::copy_held_lines(ChannelNumber input, ChannelNumber output,
                                  std::uint32_t text_location, std::uint32_t end_location) {
  Channel* from = search(input);
  Channel* to = search(output);
  if (from == nullptr || to == nullptr || from->mode() != ChannelMode::input ||
      to->mode() != ChannelMode::output) {
    return;
  }
  from->copy_held_lines(*to, text_location, end_location);
}

void ChannelList::flush(ChannelNumber number) {
  if (Channel* channel = search(number); channel != nullptr) channel->flush();
}

}  // namespace tessarel::textfile
