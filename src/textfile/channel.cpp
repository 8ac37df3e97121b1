#include "textfile/channel.h"

#include <cerrno>

#include "textfile/platform_errors.h"

namespace tessarel::textfile {

platform::FileKind Channel::attach_described(platform::Handle handle) {
  const auto info = files_.describe(handle);
  if (info.error != 0) raise_platform_error(info.error);
  if (info.value.kind == platform::FileKind::directory) raise_platform_error(EISDIR);
  // The bytes read from a pipe are a file's, not keys pressed at a terminal: read with the rules
  // of a disk file. Written, a pipe is a device: nothing cuts it to a length.
  const bool disk = info.value.kind == platform::FileKind::regular ||
                    (info.value.kind == platform::FileKind::stream && mode_ == ChannelMode::input);
  attach(handle, disk ? ChannelKind::disk_file : ChannelKind::character_device,
         info.value.identity);
  return info.value.kind;
}

}  // namespace tessarel::textfile
