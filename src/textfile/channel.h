#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/file_system.h"

namespace tessarel::textfile {

using ChannelNumber = std::int16_t;

enum class ChannelMode { input, output };
enum class ChannelKind { disk_file, character_device };

inline constexpr char kEndOfData = 26;  // Ctrl-Z: the readable data of a disk file ends here
inline constexpr char kCarriageReturn = 13;
inline constexpr char kLineFeed = 10;

// How an input channel's lines end. Art drawn on DOS ends its lines in CR (a LF right after it
// belongs to the line end, and a lone LF is a byte of the line, which ANSI art uses to move down);
// a file written with a Unix editor ends them in LF alone. A display file tells which it is by
// the first line end in it.
enum class LineEnds {
  undecided,        // the first CR or LF met decides: carriage_return or any
  carriage_return,  // a CR, or a CR LF, ends a line; a lone LF is an ordinary byte
  any,              // a CR, a CR LF and a lone LF each end a line
};

// How many bytes at the start of `bytes` are ordinary: before the first line end or end-of-data
// byte. The most frequent line end of the rule is searched for first, so that the other searches
// are bounded by it.
inline std::size_t ordinary_run(std::string_view bytes, LineEnds ends) noexcept {
  if (bytes.empty()) return 0;  // memchr must not be given the null of an empty view
  const auto before = [&](char byte, std::size_t end) {
    const auto* at = static_cast<const char*>(std::memchr(bytes.data(), byte, end));
    return at == nullptr ? end : static_cast<std::size_t>(at - bytes.data());
  };
  std::size_t end = bytes.size();
  if (ends != LineEnds::carriage_return) end = before(kLineFeed, end);
  end = before(kCarriageReturn, end);
  return before(kEndOfData, end);
}
inline constexpr std::size_t kBlockLength = 128;

// What every open file has, input or output (InputChannel, OutputChannel): its number, the
// handle the platform opened and what kind of file that is.
class Channel {
 public:
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  [[nodiscard]] ChannelNumber number() const noexcept { return number_; }
  [[nodiscard]] platform::Handle handle() const noexcept { return handle_; }
  [[nodiscard]] ChannelMode mode() const noexcept { return mode_; }
  [[nodiscard]] bool is_device() const noexcept { return kind_ == ChannelKind::character_device; }
  [[nodiscard]] const platform::FileIdentity& identity() const noexcept { return identity_; }

  // Gives the channel the file that the platform opened for it.
  void attach(platform::Handle handle, ChannelKind kind,
              const platform::FileIdentity& identity) noexcept {
    handle_ = handle;
    kind_ = kind;
    identity_ = identity;
  }
  // Describes the file open on `handle` and gives it to the channel as the kind of file it is;
  // refuses a directory.
  platform::FileKind attach_described(platform::Handle handle);

  Channel* next = nullptr;  // the channel opened before this one

 protected:
  Channel(platform::FileSystem& files, ChannelNumber number, ChannelMode mode) noexcept
      : files_(files), number_(number), mode_(mode) {}
  ~Channel() = default;

  platform::FileSystem& files_;  // NOLINT(*-non-private-member-variables-in-classes)

 private:
  ChannelNumber number_;
  platform::Handle handle_ = -1;
  ChannelMode mode_;
  ChannelKind kind_ = ChannelKind::disk_file;
  platform::FileIdentity identity_;
};

}  // namespace tessarel::textfile
