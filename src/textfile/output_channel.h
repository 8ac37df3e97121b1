#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_system.h"
#include "platform/memory.h"
#include "textfile/channel.h"
#include "textfile/large_blocks.h"

namespace tessarel::textfile {

// A file written under a temporary name that takes the name `target` at close; `temporary` is
// empty while the temporary has no name.
struct Replacement {
  std::string target;
  std::string temporary;
};

// A file open for writing. It keeps nothing back, so that another process sees every write as it
// is made; only while no one can watch (a WriteBuffer, see unseen_copy.h) does it hold writes
// back. How the file is reached and replaced is write_mode.h's.
class OutputChannel : public Channel {
 public:
  OutputChannel(platform::FileSystem& files, ChannelNumber number) noexcept
      : Channel(files, number, ChannelMode::output) {}
  OutputChannel(const OutputChannel&) = delete;
  OutputChannel& operator=(const OutputChannel&) = delete;
  ~OutputChannel() = default;

  // Writes the bytes, or keeps them in the buffer. `tag` is the caller's name for the write.
  // Raises the write's error, stamped with the tag of the write that failed.
  void write(std::string_view bytes, WriteTag tag) {
    if (bytes.empty()) return;
    if (buffer_ && buffer_->keep_if_room(bytes, tag)) return;
    write_unbuffered(bytes, tag);
  }
  // Writes what the buffer holds, if anything.
  void flush();
  // Writes the bytes now, in one platform write; raises without a tag.
  void write_now(std::string_view bytes);

  // The position that the next write lands at.
  [[nodiscard]] std::uint64_t write_position() const noexcept { return write_position_; }

  // Writes through the copy's buffer from now on.
  void write_through(platform::Memory& memory, char* bytes, WriteRecord* records) noexcept {
    buffer_.emplace(memory, bytes, records);
  }
  [[nodiscard]] WriteBuffer* write_buffer() noexcept { return buffer_ ? &*buffer_ : nullptr; }

  // Writes a temporary file, which takes the target's place when the channel is closed.
  void replace_on_close(Replacement replacement) noexcept { replacement_ = std::move(replacement); }
  // The replacement, or nullptr when the channel writes its file as it is.
  [[nodiscard]] const Replacement* replacement() const noexcept {
    return replacement_ ? &*replacement_ : nullptr;
  }

 private:
  // A write that the buffer, if any, has no room for as it is.
  void write_unbuffered(std::string_view bytes, WriteTag tag);

  std::uint64_t write_position_ = 0;
  std::optional<WriteBuffer> buffer_;
  std::optional<Replacement> replacement_;
};

}  // namespace tessarel::textfile
