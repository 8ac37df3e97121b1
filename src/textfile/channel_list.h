#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/memory.h"
#include "strings/string_value.h"
#include "textfile/channel.h"
#include "textfile/input_channel.h"
#include "textfile/output_channel.h"

namespace tessarel::textfile {

// The open channels, most recently opened first. Every operation finds its channel by number, and
// every failure raises its run-time error, except close_all, which reports it to its caller.
class ChannelList {
 public:
  // may_copy_unseen false keeps every copy call for call (copy_unseen does nothing).
  ChannelList(platform::FileSystem& files, platform::Memory& memory,
              bool may_copy_unseen = true) noexcept
      : files_(files), memory_(memory), may_copy_unseen_(may_copy_unseen) {}
  ChannelList(const ChannelList&) = delete;
  ChannelList& operator=(const ChannelList&) = delete;
  ~ChannelList();  // closes what is still open, ignoring failures

  // The name is consumed, as every operand is.
  // Opens an existing file for reading and reads its first block. Its lines end as `ends` says;
  // undecided, the first line end read decides.
  void open_input(ChannelNumber number, strings::StringValue name,
                  LineEnds ends = LineEnds::undecided);
  // Opens a file for writing, as write_mode.h chooses: a regular file, new or not, is written
  // under a temporary name and takes its place whole at close; a file with more than one name,
  // or one that no new file can replace with all that is set on it, is emptied and rewritten in
  // place; anything else (a device, a FIFO) is written directly. A name that is a symbolic link
  // writes where it leads. Refuses (70) a file that is open for input on another channel, before
  // it is opened.
  void open_output(ChannelNumber number, strings::StringValue name);
  // Closes a channel; a number that is not open is accepted and nothing happens. A replacing
  // channel's file takes the place of the old one now; when that fails, the old one stays.
  void close(ChannelNumber number);
  // Closes every channel, newest first, stopping at the first failure: its run-time error
  // number, or 0. It ends a run cut short, so a replacing channel's file is thrown away and the
  // file it was to replace stays as it was.
  int close_all() noexcept;

  // The open channel with this number; raises 52 when there is none, and 54 when it is not open
  // the way asked for.
  Channel& find(ChannelNumber number);
  InputChannel& find_input(ChannelNumber number);
  OutputChannel& find_output(ChannelNumber number);
  // The same without raising: nullptr when there is no such channel open so.
  [[nodiscard]] InputChannel* input(ChannelNumber number) const noexcept;
  [[nodiscard]] OutputChannel* output(ChannelNumber number) const noexcept;
  [[nodiscard]] bool any_open() const noexcept { return head_ != nullptr; }

  // The file that the last open of a channel number reached, by its name on disk (the letter case
  // matched; a symbolic link not followed), and whether an open for output found a file there to
  // replace. An empty name when that open never got so far.
  struct NameOnDisk {
    std::string name;
    bool existed = false;
  };
  [[nodiscard]] NameOnDisk name_on_disk(ChannelNumber number) const;

  [[nodiscard]] platform::FileSystem& files() const noexcept { return files_; }
  // Where the channels' memory comes from, and whether the platform lets a copy be made unseen
  // (unseen_copy.h).
  [[nodiscard]] platform::Memory& memory() const noexcept { return memory_; }
  [[nodiscard]] bool may_copy_unseen() const noexcept { return may_copy_unseen_; }

 private:
  template <class Opened, class OpenFile>
  void open(ChannelNumber number, const strings::StringValue& name, OpenFile open_file);
  void open_input_file(InputChannel& channel, const std::string& path);
  [[nodiscard]] Channel* search(ChannelNumber number) const noexcept;
  void unlink(Channel& channel) noexcept;
  void destroy(Channel& channel) noexcept;

  NameOnDisk& named(ChannelNumber number);

  platform::FileSystem& files_;
  platform::Memory& memory_;
  bool may_copy_unseen_;
  Channel* head_ = nullptr;
  std::vector<std::pair<ChannelNumber, NameOnDisk>> names_;  // the last open of each number
};

}  // namespace tessarel::textfile
