#pragma once

#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/windows/windows_console.h"
#include "platform/windows/windows_file_system.h"
#include "platform/windows/windows_machine.h"
#include "platform/windows/windows_raw_consoles.h"
#include "platform/windows/windows_signals.h"
#include "platform/windows/windows_speaker.h"
#include "platform/windows/windows_standard_output.h"
#include "platform/windows/windows_temporary_name.h"
#include "platform/windows/windows_user_terminal.h"

namespace tessarel::platform {

// The running Windows system. It owns every part and the two things they share: the table of
// console input made raw and the name of a temporary file, which the file system fills and the
// orderly end and the console's close event empty. The console draws on standard error when that is
// a console window, and the close event shows the cursor again there.
class WindowsPlatform final : public Platform {
 public:
  WindowsPlatform() = default;
  WindowsPlatform(const WindowsPlatform&) = delete;
  WindowsPlatform& operator=(const WindowsPlatform&) = delete;

  [[nodiscard]] FileSystem& files() override { return files_; }
  [[nodiscard]] Memory& memory() override { return free_store(); }
  [[nodiscard]] Machine& machine() override { return machine_; }
  [[nodiscard]] Signals& signals() override { return signals_; }
  [[nodiscard]] UserTerminal& user_terminal() override { return user_terminal_; }
  [[nodiscard]] Terminal& console_terminal() override { return console_; }
  [[nodiscard]] Clock& clock() override { return clock_; }
  [[nodiscard]] Speaker& speaker() override { return speaker_; }
  [[nodiscard]] StandardOutput& standard_output() override { return standard_output_; }
  [[nodiscard]] StandardOutput& standard_error() override { return standard_error_; }
  [[nodiscard]] std::span<const char* const> environment() override;

 private:
  // In the order they are made; they are given back in the reverse order.
  RawConsoles raw_consoles_;
  TemporaryName temporary_name_;
  WindowsFileSystem files_{raw_consoles_, temporary_name_};
  WindowsMachine machine_;
  WindowsConsole console_;
  SteadyClock clock_;
  WindowsSpeaker speaker_{console_};
  WindowsSignals signals_{console_, raw_consoles_, temporary_name_};
  WindowsUserTerminal user_terminal_{console_, raw_consoles_};
  WindowsStandardOutput standard_output_;
  WindowsStandardOutput standard_error_{WindowsStandardOutput::Stream::error};
};

}  // namespace tessarel::platform
