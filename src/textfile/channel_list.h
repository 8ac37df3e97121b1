#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/memory.h"
#include "strings/string_value.h"
#include "textfile/channel.h"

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
  // Opens a file for writing. A regular file, new or not, is written under a temporary name and
  // takes its place whole at close, keeping everything set on the old one (owner, group, mode,
  // extended attributes); a file with more than one name, or one that no new file can replace
  // with all of that, is emptied and rewritten in place; anything else (a device, a FIFO) is
  // written directly. A name that is a symbolic link writes where it
  // leads. Refuses (70) a file that is open for input on another channel, before it is opened.
  void open_output(ChannelNumber number, strings::StringValue name);
  // Closes a channel; a number that is not open is accepted and nothing happens. A replacing
  // channel's file takes the place of the old one now; when that fails, the old one stays.
  void close(ChannelNumber number);
  // Closes every channel, newest first, stopping at the first failure: its run-time error
  // number, or 0. It ends a run cut short, so a replacing channel's file is thrown away and the
  // file it was to replace stays as it was.
  int close_all() noexcept;
  // True when an input channel has no readable data left at its read position.
  bool end_of_file(ChannelNumber number);

  // When the output channel writes a file under a name no one reads yet and the input channel
  // reads a regular file, no other process can see how far the copy between them has come: the
  // input is then read in large blocks and the output written through a buffer. Otherwise, or
  // when the memory for them is refused, nothing changes.
  void copy_unseen(ChannelNumber input, ChannelNumber output) noexcept;
  // While copying unseen: copies the lines that the input's large block holds whole, as a test
  // for the end, a read of the line and the writes of its text (at `text_location`) and line end
  // (at `end_location`) would, line after line; otherwise does nothing. See
  // Channel::copy_held_lines.
  void copy_held_lines(ChannelNumber input, ChannelNumber output, std::uint32_t text_location,
                       std::uint32_t end_location);
  // Writes what an output channel holds in its buffer; nothing when the channel is not open.
  void flush(ChannelNumber number);

  // The open channel with this number; raises 52 when there is none.
  Channel& find(ChannelNumber number);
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

 private:
  void open(ChannelNumber number, const strings::StringValue& name, ChannelMode mode);
  void open_file(Channel& channel, const std::string& path, ChannelMode mode);
  Channel* search(ChannelNumber number) const noexcept;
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
