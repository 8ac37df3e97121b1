#include "textfile/channel_list.h"

#include <new>
#include <type_traits>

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

InputChannel& ChannelList::find_input(ChannelNumber number) {
  Channel& channel = find(number);
  if (channel.mode() != ChannelMode::input) throw RunTimeError(errors::kBadFileMode);
  return static_cast<InputChannel&>(channel);
}

OutputChannel& ChannelList::find_output(ChannelNumber number) {
  Channel& channel = find(number);
  if (channel.mode() != ChannelMode::output) throw RunTimeError(errors::kBadFileMode);
  return static_cast<OutputChannel&>(channel);
}

InputChannel* ChannelList::input(ChannelNumber number) const noexcept {
  Channel* channel = search(number);
  if (channel == nullptr || channel->mode() != ChannelMode::input) return nullptr;
  return static_cast<InputChannel*>(channel);
}

OutputChannel* ChannelList::output(ChannelNumber number) const noexcept {
  Channel* channel = search(number);
  if (channel == nullptr || channel->mode() != ChannelMode::output) return nullptr;
  return static_cast<OutputChannel*>(channel);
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
  // The channel's own memory goes last, after what it holds (its large block or write buffer).
  if (channel.mode() == ChannelMode::input) {
    static_cast<InputChannel&>(channel).~InputChannel();
    memory_.release(&channel, sizeof(InputChannel));
  } else {
    static_cast<OutputChannel&>(channel).~OutputChannel();
    memory_.release(&channel, sizeof(OutputChannel));
  }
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

// Makes a channel of the kind `Opened` and, with its name resolved, has `open_file` open it;
// a failure on the way leaves the channel unmade.
template <class Opened, class OpenFile>
void ChannelList::open(ChannelNumber number, const strings::StringValue& name, OpenFile open_file) {
  const std::string prepared = prepare_file_name(name.view());
  if (search(number) != nullptr) throw RunTimeError(errors::kChannelAlreadyOpen);

  void* memory = memory_.allocate(sizeof(Opened));
  if (memory == nullptr) throw RunTimeError(errors::kOutOfMemory);
  auto* channel = new (memory) Opened(files_, number);
  channel->next = head_;
  head_ = channel;
  try {
    if (names_device(prepared)) throw RunTimeError(errors::kBadFileMode);
    const ResolvedName resolved =
        resolve_name(files_, prepared, std::is_same_v<Opened, OutputChannel>);
    named(number) = {.name = resolved.path, .existed = false};
    if (resolved.lookup_error != 0) raise_platform_error(resolved.lookup_error);
    if (resolved.directory_missing) throw RunTimeError(errors::kPathNotFound);
    open_file(*channel, resolved.path);
  } catch (...) {
    unlink(*channel);
    destroy(*channel);
    throw;
  }
}

void ChannelList::open_input(ChannelNumber number, strings::StringValue name, LineEnds ends) {
  open<InputChannel>(number, name, [&](InputChannel& channel, const std::string& path) {
    open_input_file(channel, path);
  });
  find_input(number).set_line_ends(ends);
}

void ChannelList::open_output(ChannelNumber number, strings::StringValue name) {
  open<OutputChannel>(number, name, [&](OutputChannel& channel, const std::string& path) {
    open_for_writing(files_, channel, path, named(number).existed);
  });
}

void ChannelList::open_input_file(InputChannel& channel, const std::string& path) {
  const auto opened = files_.open(path, Access::read);
  if (opened.error != 0) raise_platform_error(opened.error);
  const platform::Handle handle = opened.value;
  try {
    const FileKind kind = channel.attach_described(handle);
    if (kind == FileKind::regular) {
      channel.peek(true);
    } else if (kind == FileKind::stream) {
      // Read in large blocks when the memory is there; nothing yet, as a device.
      channel.read_as_stream(memory_);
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
  OutputChannel* out = output(number);
  unlink(*channel);
  if (out != nullptr && out->replacement() != nullptr) {
    try {
      commit(files_, *out);
    } catch (...) {
      destroy(*channel);
      throw;
    }
    destroy(*channel);
    return;
  }
  int failure = 0;
  if (out != nullptr && !out->is_device()) {
    // Set the length to the end of what this channel wrote.
    failure = files_.truncate(out->handle(), out->write_position());
  }
  if (const int error = files_.close(channel->handle()); error != 0) failure = error;
  destroy(*channel);
  if (failure != 0) raise_platform_error(failure);
}

int ChannelList::close_all() noexcept {
  while (head_ != nullptr) {
    if (OutputChannel* out = output(head_->number());
        out != nullptr && out->replacement() != nullptr) {
      Channel& channel = *head_;
      unlink(channel);
      discard(files_, *out);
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

}  // namespace tessarel::textfile
