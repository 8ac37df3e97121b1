#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "process/program.h"
#include "strings/memory.h"
#include "support/fake_platform.h"
#include "support/virtual_file_system.h"

namespace tessarel::testing {

// The whole program, run on an in-memory file system and a fake terminal whose clock takes no
// time.
struct ProgramUnderTest {
  VirtualFileSystem files;
  FakeTerminal terminal;
  FakeClock clock;
  FakeSpeaker speaker{clock};
  console::Console console{terminal, clock, speaker, false};

  int run(std::vector<std::string> arguments, strings::Memory& memory = strings::free_store()) {
    process::Surroundings surroundings{
        .files = files, .console = console, .memory = memory, .arguments = std::move(arguments)};
    return process::run_program(surroundings);
  }
};

}  // namespace tessarel::testing
