#include <string>
#include <vector>

#include "console/console.h"
#include "platform/posix_file_system.h"
#include "process/program.h"
#include "strings/memory.h"

int main(int argc, char** argv) {
  tessarel::platform::PosixFileSystem files;
  tessarel::console::Console console;
  tessarel::process::Surroundings surroundings{
      .files = files,
      .console = console,
      .memory = tessarel::strings::free_store(),
      .arguments = std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
  };
  return tessarel::process::run_program(surroundings);
}
