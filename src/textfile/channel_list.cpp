#include "textfile/channel_list.h"

#include <cerrno>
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

  const Access access = output ? Access::write : Access::read;
  auto opened = files_.open(name.path, access);
  if (opened.error == ENOENT && output) {
    // Create it, then open it again, so the channel holds the file with the access asked for.
    const int created = files_.create(name.path);
    // Creating finds nothing only when a directory of the path is missing (it may have gone
    // since the name was resolved): that is path not found, not file not found.
    if (created == ENOENT) throw RunTimeError(errors::kPathNotFound);
    if (created != 0 && created != EEXIST) raise_platform_error(created);
    opened = files_.open(name.path, access);
  }
  if (opened.error != 0) raise_platform_error(opened.error);
  const platform::Handle handle = opened.value;

  try {
    const auto info = files_.describe(handle);
    if (info.error != 0) raise_platform_error(info.error);
    if (info.value.kind == FileKind::directory) raise_platform_error(EISDIR);
    const bool disk = info.value.kind == FileKind::regular;
    channel.attach(handle, disk ? ChannelKind::disk_file : ChannelKind::character_device,
                   info.value.identity);

    if (output) {
      if (disk) {
        for (Channel* other = channel.next; other != nullptr; other = other->next) {
          if (other->mode() == ChannelMode::input && !other->is_device() &&
              other->identity() == channel.identity()) {
            // The file is open for reading: emptying it would destroy the display file.
            throw RunTimeError(errors::kPermissionDenied);
          }
        }
        if (const int error = files_.truncate(handle, 0); error != 0) raise_platform_error(error);
      }
    } else if (disk) {
      channel.peek(true);
    } else if (info.value.kind == FileKind::terminal) {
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
  const std::optional<char> byte = channel.peek(true);
  return !byte || (!channel.is_device() && *byte == kEndOfData);
}

}  // namespace tessarel::textfile
