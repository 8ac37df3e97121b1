// tessarel-view: draws RIP files as a RIPscrip 1.54 terminal shows them and writes PNGs.
#include <iostream>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "view/options.h"
#include "view/run.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const tessarel::view::CommandLine line = tessarel::view::parse_command_line(args);
  if (line.status) {
    std::cout << line.standard_output;
    std::cerr << line.standard_error;
    return *line.status;
  }
  tessarel::platform::Platform& platform = tessarel::platform::default_platform();
  tessarel::view::RunServices services{platform.files(), platform.console_terminal(), std::cerr};
  return tessarel::view::run_view(line.options, services);
}
