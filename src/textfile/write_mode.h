#pragma once

#include <string>

#include "platform/file_system.h"
#include "textfile/output_channel.h"

namespace tessarel::textfile {

// How a file opened for output (the RIP file) is written.
enum class WriteMode {
  replace,   // a new file under a temporary name takes the old one's place whole at close
  in_place,  // the old file is emptied and rewritten
  direct,    // no regular file (a device, a FIFO, a terminal): written as it is
};

// What is known of the file at the output's path when the way to write it is chosen: the file
// there, if any; and the failure that refused a new file in its place, once one was tried.
struct OutputTarget {
  const platform::HandleInfo* existing = nullptr;  // nullptr: no file there
  int replacement_failure = 0;
};

// The one choice of how the file is written, rule by rule.
[[nodiscard]] WriteMode choose_write_mode(const OutputTarget& target) noexcept;

// Opens for writing on `channel` the file that `name` (its letter case matched) leads to, as
// choose_write_mode chooses: a replacing channel gets a temporary with everything set on the old
// file, or a new file's permissions; in place the file is emptied. `existed` is set as soon as a
// regular file is found there. Refuses (70) a file that is open for input on a channel opened
// before `channel`, before anything opens it for writing.
void open_for_writing(platform::FileSystem& files, OutputChannel& channel, const std::string& name,
                      bool& existed);

// A replacing channel's close: its writes flushed, the temporary's data on the disk, a name for
// it if it has none, then in the target's place in one step. A failure on the way throws the
// temporary away and raises; the old file stays.
void commit(platform::FileSystem& files, OutputChannel& channel);
// A replacing channel given up: its handle closed and a named temporary removed, so the target
// keeps what it held.
void discard(platform::FileSystem& files, const OutputChannel& channel) noexcept;

}  // namespace tessarel::textfile
