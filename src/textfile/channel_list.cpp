#include "textfile/channel_list.h"

#include <cerrno>
#include <memory>
#include <new>

#include "errors/run_time_error.h"
#include "platform/file_conventions.h"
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

FileKind ChannelList::attach_described(Channel& channel, platform::Handle handle) {
  const auto info = files_.describe(handle);
  if (info.error != 0) raise_platform_error(info.error);
  if (info.value.kind == FileKind::directory) raise_platform_error(EISDIR);
  // The bytes read from a pipe are a file's, not keys pressed at a terminal: read with the rules
  // of a disk file. Written, a pipe is a device: nothing cuts it to a length.
  const bool disk = info.value.kind == FileKind::regular ||
                    (info.value.kind == FileKind::stream && channel.mode() == ChannelMode::input);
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

namespace {

// Why a file may not take the old RIP file's place although the old file may be written: the
// directory refuses new files, or the rename of one over this file (sticky); there is no room or
// inode for another file; or the new file cannot be given everything set on the old one (its
// owner, group, mode, extended attributes, access control list), since the system or the file
// system refuses it. Rewriting the old file in place keeps all of that.
bool only_in_place(int error) noexcept {
  return error == EACCES || error == EPERM || error == EOPNOTSUPP ||
         platform::means_disk_full(error);
}

}  // namespace

// A run that fails must leave the old RIP file as it was, so a regular file is written anew
// under a temporary name and put in the old one's place at close, with everything set on it.
// Where that would break what a sysop relies on, the file is emptied and rewritten in place
// instead: a second hard link would keep the old file, and where no new file can take the old
// one's name and all it has (only_in_place), there is no other way.
void ChannelList::open_output_file(Channel& channel, const std::string& name) {
  const auto followed = files_.follow_links(name);
  if (followed.error != 0) raise_platform_error(followed.error);
  const std::string& path = followed.value;

  const auto existing = files_.status(path);
  if (existing.error == ENOENT) {
    replace(channel, path);
    return;
  }
  if (existing.error != 0) raise_platform_error(existing.error);
  named(channel.number()).existed = existing.value.kind == FileKind::regular;
  // Before anything opens it for writing: writing the display file would destroy it, and a FIFO
  // read and written by the run itself would never end.
  if (open_for_input(channel, existing.value.identity)) {
    throw RunTimeError(errors::kPermissionDenied);
  }
  if (existing.value.kind == FileKind::directory) raise_platform_error(EISDIR);

  if (existing.value.kind == FileKind::regular && existing.value.links <= 1) {
    replace_existing(channel, path, existing.value);
    return;
  }
  const auto opened = files_.open(path, Access::write);
  if (opened.error == ENOENT && existing.value.kind == FileKind::regular) {
    replace(channel, path);  // gone since it was looked at: a new file
    return;
  }
  if (opened.error != 0) raise_platform_error(opened.error);
  write_in_place(channel, opened.value);
}

// A regular file with one name. Whether it may be written is asked first: a file refused stays
// untouched, even where its directory would let a new file take its place.
void ChannelList::replace_existing(Channel& channel, const std::string& path,
                                   const platform::HandleInfo& existing) {
  const int refused = files_.may_write(path);
  if (refused == ENOENT) {
    replace(channel, path);  // gone since it was looked at: a new file
    return;
  }
  if (refused != 0) raise_platform_error(refused);
  auto temporary = files_.create_temporary(path);
  int failure = temporary.error;
  if (failure == 0) {
    // Everything set on the old file, before a byte of the new content goes in.
    failure = files_.take_attributes(temporary.value.handle, path, existing);
    if (failure != 0) {
      static_cast<void>(files_.close(temporary.value.handle));
      if (!temporary.value.path.empty()) static_cast<void>(files_.remove(temporary.value.path));
    }
  }
  if (failure != 0 && only_in_place(failure)) {
    const auto opened = files_.open(path, Access::write);
    if (opened.error != 0) raise_platform_error(opened.error);
    write_in_place(channel, opened.value);
    return;
  }
  if (failure != 0) {
    // Creating finds nothing only when a directory of the path is missing (it may have gone since
    // the name was resolved): that is path not found, not file not found.
    if (temporary.error == ENOENT) throw RunTimeError(errors::kPathNotFound);
    raise_platform_error(failure);
  }
  keep_temporary(channel, path, std::move(temporary.value));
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

// Gives the channel a new temporary beside `path`, which has no file yet, with the permissions a
// new file gets there; it is to take the name `path` at close.
void ChannelList::replace(Channel& channel, const std::string& path) {
  auto created = files_.create_temporary(path);
  if (created.error == ENOENT) throw RunTimeError(errors::kPathNotFound);
  if (created.error != 0) raise_platform_error(created.error);
  keep_temporary(channel, path, std::move(created.value));
  if (const int error = files_.take_new_file_permissions(channel.handle(), path); error != 0) {
    discard(channel);
    raise_platform_error(error);
  }
}

// Gives the channel the temporary, which is to take the name `path` at close.
void ChannelList::keep_temporary(Channel& channel, const std::string& path,
                                 platform::Temporary temporary) {
  try {
    std::string target = path;  // the one step that can fail: no memory
    channel.replace_on_close(std::move(target), std::move(temporary.path));
  } catch (...) {
    static_cast<void>(files_.close(temporary.handle));
    if (!temporary.path.empty()) static_cast<void>(files_.remove(temporary.path));
    throw;
  }
  channel.attach(temporary.handle, ChannelKind::disk_file, {});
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
      from->is_stream() || !to->replaces() || from->large_block() != nullptr ||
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
