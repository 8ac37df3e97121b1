#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "process/program.h"
#include "strings/memory.h"
#include "support/virtual_file_system.h"

namespace tessarel::testing {

// The whole program, run on an in-memory file system.
struct ProgramUnderTest {
  VirtualFileSystem files;
  console::Console console;

  int run(std::vector<std::string> arguments, strings::Memory& memory = strings::free_store()) {
    process::Surroundings surroundings{
        .files = files, .console = console, .memory = memory, .arguments = std::move(arguments)};
    return process::run_program(surroundings);
  }
};

}  // namespace tessarel::testing
