#include "textfile/channel_list.h"

#include <cerrno>
#include <memory>
#include <new>

#include "errors/run_time_error.h"
#include "textfile/file_name.h"
#include "textfile/name_resolver.h"
#include "textfile/platform_errors.h"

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

void ChannelList::open_input(ChannelNumber number, strings::StringValue name) {
  open(number, name, ChannelMode::input);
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
  if (name.lookup_error != 0) raise_platform_error(name.lookup_error);
  if (name.directory_missing) throw RunTimeError(errors::kPathNotFound);
  if (output) {
    open_output_file(channel, name.path);
    return;
  }

  const auto opened = files_.open(name.path, Access::read);
  if (opened.error != 0) raise_platform_error(opened.error);
  const platform::Handle handle = opened.value;
  try {
    const FileKind kind = attach_described(channel, handle);
    if (kind == FileKind::regular) {
      channel.peek(true);
    } else if (kind == FileKind::terminal) {
      if (const int error = files_.make_raw(handle); error != 0) raise_platform_error(error);
    }
  } catch (...) {
    files_.close(handle);
    throw;
  }
}

FileKind ChannelList::attach_described(Channel& channel, platform::Handle handle) {
  const auto info = files_.describe(handle);
  if (info.error != 0) raise_platform_error(info.error);
  if (info.value.kind == FileKind::directory) raise_platform_error(EISDIR);
  const bool disk = info.value.kind == FileKind::regular;
  channel.attach(handle, disk ? ChannelKind::disk_file : ChannelKind::character_device,
                 info.value.identity);
  return info.value.kind;
}

bool ChannelList::open_for_input(const Channel& channel,
                                 const platform::FileIdentity& identity) const noexcept {
  for (const Channel* other = channel.next; other != nullptr; other = other->next) {
    if (other->mode() == ChannelMode::input && other->identity() == identity) return true;
  }
  return false;
}

// A run that fails must leave the old RIP file as it was, so a regular file is written anew
// under a temporary name and put in the old one's place at close. Where that would break what a
// sysop relies on, the file is emptied and rewritten in place instead: a second hard link would
// keep the old file, and a directory that refuses new files leaves no other way.
void ChannelList::open_output_file(Channel& channel, const std::string& name) {
  const auto followed = files_.follow_links(name);
  if (followed.error != 0) raise_platform_error(followed.error);
  const std::string& path = followed.value;

  const auto existing = files_.status(path);
  if (existing.error == ENOENT) {
    replace(channel, path, {}, nullptr);
    return;
  }
  if (existing.error != 0) raise_platform_error(existing.error);
  // Before anything opens it for writing: writing the display file would destroy it, and a FIFO
  // read and written by the run itself would never end.
  if (open_for_input(channel, existing.value.identity)) {
    throw RunTimeError(errors::kPermissionDenied);
  }
  if (existing.value.kind == FileKind::directory) raise_platform_error(EISDIR);

  // Opening it for writing asks whether it may be written: a file refused stays untouched, even
  // where its directory would let a new file take its place.
  const auto opened = files_.open(path, Access::write);
  if (opened.error == ENOENT && existing.value.kind == FileKind::regular) {
    replace(channel, path, {}, nullptr);  // gone since it was looked at: a new file
    return;
  }
  if (opened.error != 0) raise_platform_error(opened.error);
  if (existing.value.kind != FileKind::regular || existing.value.links > 1) {
    write_in_place(channel, opened.value);
    return;
  }
  auto temporary = files_.create_temporary(path);
  if (temporary.error == EACCES || temporary.error == EPERM) {
    write_in_place(channel, opened.value);
    return;
  }
  // It was opened only to be asked, and nothing was written through it.
  static_cast<void>(files_.close(opened.value));
  if (temporary.error != 0) {
    // Creating finds nothing only when a directory of the path is missing (it may have gone since
    // the name was resolved): that is path not found, not file not found.
    if (temporary.error == ENOENT) throw RunTimeError(errors::kPathNotFound);
    raise_platform_error(temporary.error);
  }
  replace(channel, path, std::move(temporary.value), &existing.value);
}

void ChannelList::write_in_place(Channel& channel, platform::Handle handle) {
  try {
    if (attach_described(channel, handle) == FileKind::regular) {
      if (const int error = files_.truncate(handle, 0); error != 0) raise_platform_error(error);
    }
  } catch (...) {
    files_.close(handle);
    throw;
  }
}

// Gives the channel a temporary beside `path` (the one given, or a new one when its handle is
// not set) that is to replace `path` at close, with the attributes of the old file if there is
// one.
void ChannelList::replace(Channel& channel, const std::string& path, platform::Temporary temporary,
                          const platform::HandleInfo* old) {
  if (temporary.handle < 0) {
    auto created = files_.create_temporary(path);
    if (created.error == ENOENT) throw RunTimeError(errors::kPathNotFound);
    if (created.error != 0) raise_platform_error(created.error);
    temporary = std::move(created.value);
  }
  try {
    std::string target = path;  // the one step that can fail: no memory
    channel.replace_on_close(std::move(target), std::move(temporary.path));
  } catch (...) {
    static_cast<void>(files_.close(temporary.handle));
    if (!temporary.path.empty()) static_cast<void>(files_.remove(temporary.path));
    throw;
  }
  channel.attach(temporary.handle, ChannelKind::disk_file, {});
  if (old != nullptr) {
    if (const int error = files_.take_attributes(temporary.handle, *old); error != 0) {
      discard(channel);
      raise_platform_error(error);
    }
  }
}

// Makes the temporary the file: its data on the disk first, so that a crash leaves the old file
// or the new one and never an empty one; then a name, if it has none; then in the old one's
// place in one step. A failure on the way throws the temporary away.
void ChannelList::commit(Channel& channel) {
  try {
    channel.flush();
  } catch (...) {
    discard(channel);
    destroy(channel);
    throw;
  }
  int failure = files_.sync(channel.handle());
  if (failure == 0 && channel.temporary().empty()) {
    auto named = files_.link_temporary(channel.handle(), channel.target());
    failure = named.error;
    if (failure == 0) channel.temporary() = std::move(named.value);
  }
  if (const int error = files_.close(channel.handle()); failure == 0) failure = error;
  if (failure == 0) failure = files_.rename(channel.temporary(), channel.target());
  if (failure != 0 && !channel.temporary().empty()) {
    // What else could be done is done: the temporary cannot be kept under the RIP name.
    static_cast<void>(files_.remove(channel.temporary()));
  }
  destroy(channel);
  if (failure != 0) raise_platform_error(failure);
}

void ChannelList::discard(Channel& channel) noexcept {
  static_cast<void>(files_.close(channel.handle()));
  if (!channel.temporary().empty()) static_cast<void>(files_.remove(channel.temporary()));
}

void ChannelList::close(ChannelNumber number) {
  Channel* channel = search(number);
  if (channel == nullptr) return;
  unlink(*channel);
  if (channel->replaces()) {
    commit(*channel);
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
    if (head_->replaces()) {
      Channel& channel = *head_;
      unlink(channel);
      discard(channel);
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
      !to->replaces() || from->large_block() != nullptr || to->write_buffer() != nullptr ||
      !may_copy_unseen_) {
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
  std::uninitialized_value_construct_n(records, kPendingWrites);
  to->write_through_buffer(static_cast<char*>(buffer), records);
}

void ChannelList::flush(ChannelNumber number) {
  if (Channel* channel = search(number); channel != nullptr) channel->flush();
}

}  // namespace tessarel::textfile
