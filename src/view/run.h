#pragma once

#include <string_view>

#include "platform/file_system.h"
#include "platform/terminal.h"
#include "view/options.h"

namespace tessarel::view {

// Where a run's messages go: standard error, for the program.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // One whole message, its line end included.
  virtual void write(std::string_view line) = 0;
};

// What a run of tessarel-view takes from around it: the file system for finding names in any
// letter case, standard error as a device (a progress line is drawn there when it is a
// terminal) and as the place for the messages.
struct RunServices {
  platform::FileSystem& files;
  platform::Terminal& terminal;
  MessageSink& messages;
};

// Draws every file the options name and writes its picture (and with --html the gallery page),
// going on after a file that fails. Each failure is one line on the messages, as are the
// commands not drawn and the warnings about the art. When more than one file is named and
// standard error is a terminal, a progress line there names the file being drawn. Returns the
// exit status: 0 when every picture (and the page) was written, 1 otherwise.
int run_view(const Options& options, RunServices& services);

}  // namespace tessarel::view
