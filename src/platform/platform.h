#pragma once

#include <span>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/signals.h"
#include "platform/speaker.h"
#include "platform/standard_output.h"
#include "platform/terminal.h"
#include "platform/user_terminal.h"

namespace tessarel::platform {

// Everything a run takes from the system it runs on, as one object that owns its parts and
// whatever state they share; the program is handed it whole. The parts live as long as it does.
class Platform {
 public:
  virtual ~Platform() = default;

  [[nodiscard]] virtual FileSystem& files() = 0;
  [[nodiscard]] virtual Memory& memory() = 0;
  [[nodiscard]] virtual Machine& machine() = 0;
  [[nodiscard]] virtual Signals& signals() = 0;
  [[nodiscard]] virtual UserTerminal& user_terminal() = 0;
  // What the console is made of: the device it draws on, the clock its tones follow and where
  // they are heard.
  [[nodiscard]] virtual Terminal& console_terminal() = 0;
  [[nodiscard]] virtual Clock& clock() = 0;
  [[nodiscard]] virtual Speaker& speaker() = 0;
  // For a failed start-up check's message and the answers to --help and --version only.
  [[nodiscard]] virtual StandardOutput& standard_output() = 0;
  // Standard error as plain bytes, for the message that refuses a setting before anything else
  // is touched (the console is made later, on the same device).
  [[nodiscard]] virtual StandardOutput& standard_error() = 0;
  // The process's environment as "NAME=value" entries, in the order the system keeps them. The
  // entries stay the platform's; reading them takes no memory.
  [[nodiscard]] virtual std::span<const char* const> environment() = 0;
  // Whether a copy that no other process can watch may read ahead in large blocks and hold its
  // writes back. Every system's platform lets it; the tests' platform can be built to refuse it,
  // to see every call a copy makes without them.
  [[nodiscard]] virtual bool may_copy_unseen() const noexcept { return true; }
};

// The platform this build runs on, made on the first call and kept for the whole process. It takes
// nothing from the free store, so that a process short of memory can still say so.
Platform& default_platform();

// The arguments after the program's name, in UTF-8, taking nothing from the free store: main's
// own on Linux; on Windows, whose main receives them in the ANSI code page, the system's UTF-16
// command line split into arguments and converted into a fixed buffer.
std::span<const char* const> command_arguments(int argc, char** argv);

}  // namespace tessarel::platform
