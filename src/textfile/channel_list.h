#pragma once

#include "platform/file_system.h"
#include "platform/memory.h"
#include "strings/string_value.h"
#include "textfile/channel.h"

namespace tessarel::textfile {

// The open channels, most recently opened first. Every operation finds its channel by number, and
// every failure raises its run-time error, except close_all, which reports it to its caller.
class ChannelList {
 public:
  ChannelList(platform::FileSystem& files, platform::Memory& memory) noexcept
      : files_(files), memory_(memory) {}
  ChannelList(const ChannelList&) = delete;
  ChannelList& operator=(const ChannelList&) = delete;
  ~ChannelList();  // closes what is still open, ignoring failures

  // The name is consumed, as every operand is.
  // Opens an existing file for reading and reads its first block.
  void open_input(ChannelNumber number, strings::StringValue name);
  // Opens a file for writing, creating it when missing, and empties it. Refuses (70) a file that
  // is open for input on another channel, rather than destroy it.
  void open_output(ChannelNumber number, strings::StringValue name);
  // Closes a channel; a number that is not open is accepted and nothing happens.
  void close(ChannelNumber number);
  // Closes every channel, newest first, stopping at the first failure: its run-time error
  // number, or 0.
  int close_all() noexcept;
  // True when an input channel has no readable data left at its read position.
  bool end_of_file(ChannelNumber number);

  // The open channel with this number; raises 52 when there is none.
  Channel& find(ChannelNumber number);
  [[nodiscard]] bool any_open() const noexcept { return head_ != nullptr; }
  [[nodiscard]] platform::FileSystem& files() const noexcept { return files_; }

 private:
  void open(ChannelNumber number, const strings::StringValue& name, ChannelMode mode);
  void open_file(Channel& channel, const std::string& path, ChannelMode mode);
  Channel* search(ChannelNumber number) const noexcept;
  void unlink(Channel& channel) noexcept;
  void destroy(Channel& channel) noexcept;

  platform::FileSystem& files_;
  platform::Memory& memory_;
  Channel* head_ = nullptr;
};

}  // namespace tessarel::textfile
