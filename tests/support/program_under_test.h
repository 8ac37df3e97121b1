#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "process/program.h"
#include "strings/memory.h"
#include "support/fake_platform.h"
#include "support/fake_process_platform.h"
#include "support/virtual_file_system.h"

namespace tessarel::testing {

// The whole program, run on an in-memory file system, a fake machine, fake signals and a terminal
// that keeps what is shown. The terminal is not interactive, so the console shows its rows as
// plain lines; its clock takes no time.
struct ProgramUnderTest {
  VirtualFileSystem files;
  FakeMachine machine;
  FakeSignals signals;
  FakeUserTerminal terminal;
  CapturedStandardOutput standard_output;
  FakeTerminal screen{/*interactive=*/false};
  FakeClock clock;
  FakeSpeaker speaker{clock};
  std::vector<std::string> environment;
  bool console_made = false;

  int run(std::vector<std::string> arguments, strings::Memory& memory = strings::free_store()) {
    process::Surroundings surroundings{
        .files = files,
        .memory = memory,
        .machine = machine,
        .signals = signals,
        .terminal = terminal,
        .standard_output = standard_output,
        .open_console =
            [this] {
              console_made = true;
              return std::make_unique<console::Console>(screen, clock, speaker);
            },
        .arguments = std::move(arguments),
        .environment = environment,
    };
    return process::run_program(surroundings);
  }

  // A run and the lines its console showed.
  struct Shown {
    int status = -1;
    std::string console;
  };
  Shown run_and_show(std::vector<std::string> arguments,
                     strings::Memory& memory = strings::free_store()) {
    screen.take_output();
    Shown shown;
    shown.status = run(std::move(arguments), memory);
    shown.console = screen.take_output();
    return shown;
  }
};

}  // namespace tessarel::testing
