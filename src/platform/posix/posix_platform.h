#pragma once

#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_machine.h"
#include "platform/posix/posix_raw_terminals.h"
#include "platform/posix/posix_signals.h"
#include "platform/posix/posix_speaker.h"
#include "platform/posix/posix_standard_output.h"
#include "platform/posix/posix_temporary_name.h"
#include "platform/posix/posix_terminal.h"
#include "platform/posix/posix_user_terminal.h"

namespace tessarel::platform {

// The running Linux system. It owns every part and the two things they share: the table of
// terminals made raw, which the file system fills and the orderly end and the termination signals
// empty, and the name of the temporary file that a termination signal removes. The console draws
// on standard error, and a signal that ends the run gives the terminal there back as the
// console's end would.
class PosixPlatform final : public Platform {
 public:
  PosixPlatform() = default;
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  [[nodiscard]] FileSystem& files() override { return files_; }
  [[nodiscard]] Memory& memory() override { return free_store(); }
  [[nodiscard]] Machine& machine() override { return machine_; }
  [[nodiscard]] Signals& signals() override { return signals_; }
  [[nodiscard]] UserTerminal& user_terminal() override { return user_terminal_; }
  [[nodiscard]] Terminal& console_terminal() override { return terminal_; }
  [[nodiscard]] Clock& clock() override { return clock_; }
  [[nodiscard]] Speaker& speaker() override { return speaker_; }
  [[nodiscard]] StandardOutput& standard_output() override { return standard_output_; }
  [[nodiscard]] StandardOutput& standard_error() override { return standard_error_; }
  [[nodiscard]] std::span<const char* const> environment() override;

 private:
  // In the order they are made; they are given back in the reverse order.
  RawTerminals raw_terminals_;
  TemporaryName temporary_name_;
  PosixFileSystem files_{raw_terminals_, temporary_name_};
  PosixMachine machine_;
  PosixTerminal terminal_;
  SteadyClock clock_;
  PosixSpeaker speaker_{terminal_};
  PosixSignals signals_{&terminal_.ending(), &raw_terminals_, &temporary_name_};
  PosixUserTerminal user_terminal_{terminal_, raw_terminals_};
  PosixStandardOutput standard_output_;
  PosixStandardOutput standard_error_{STDERR_FILENO};
};

}  // namespace tessarel::platform
