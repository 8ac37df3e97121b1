#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "process/program.h"
#include "strings/memory.h"
#include "support/fake_process_platform.h"
#include "support/virtual_file_system.h"

namespace tessarel::testing {

// The whole program, run on an in-memory file system and a fake machine, signals and terminal.
struct ProgramUnderTest {
  VirtualFileSystem files;
  FakeMachine machine;
  FakeSignals signals;
  FakeUserTerminal terminal;
  CapturedStandardOutput standard_output;
  std::vector<std::string> environment;
  std::optional<bool> console_snow_check;  // set when the run made its console

  int run(std::vector<std::string> arguments, strings::Memory& memory = strings::free_store()) {
    process::Surroundings surroundings{
        .files = files,
        .memory = memory,
        .machine = machine,
        .signals = signals,
        .terminal = terminal,
        .standard_output = standard_output,
        .open_console =
            [this](bool snow_check) {
              console_snow_check = snow_check;
              return std::make_unique<console::Console>();
            },
        .arguments = std::move(arguments),
        .environment = environment,
    };
    return process::run_program(surroundings);
  }

  // A run and what its console showed. The plain-text console writes its lines on standard
  // error, so that is what is captured.
  struct Shown {
    int status = -1;
    std::string console;
  };
  Shown run_and_show(std::vector<std::string> arguments) {
    ::testing::internal::CaptureStderr();
    Shown shown;
    shown.status = run(std::move(arguments));
    shown.console = ::testing::internal::GetCapturedStderr();
    return shown;
  }
};

}  // namespace tessarel::testing
