#pragma once

#include "platform/signals.h"
#include "platform/windows/windows_console.h"
#include "platform/windows/windows_raw_consoles.h"
#include "platform/windows/windows_temporary_name.h"

namespace tessarel::platform {

// The console's control events. Ctrl+C and Ctrl+Break set the break request and are consumed.
// Closing the console window, logging off and shutting down are what SIGHUP and SIGTERM are on
// Linux: a temporary RIP file is removed, the console is given back (the cursor shown, on a row
// of its own), raw console input gets its modes back, and the system's own handling then ends
// the process. A process whose parent
// switched Ctrl+C off never receives it, so that choice stays. The handler runs on a thread of its
// own that the system starts, and finds what it needs in this file's state for the whole process:
// only one of these may have the events taken over at a time.
class WindowsSignals final : public Signals {
 public:
  WindowsSignals(WindowsConsole& console, RawConsoles& raw_consoles,
                 TemporaryName& temporary_name) noexcept
      : console_(console), raw_consoles_(raw_consoles), temporary_name_(temporary_name) {}
  WindowsSignals(const WindowsSignals&) = delete;
  WindowsSignals& operator=(const WindowsSignals&) = delete;
  ~WindowsSignals() override { give_back(); }

  void take_over() noexcept override;
  void give_back() noexcept override;
  [[nodiscard]] bool break_requested() noexcept override;
  void clear_break_request() noexcept override;

 private:
  WindowsConsole& console_;
  RawConsoles& raw_consoles_;
  TemporaryName& temporary_name_;
  bool taken_ = false;
};

}  // namespace tessarel::platform
