// tessarel-view: draws RIP files as a RIPscrip 1.54 terminal shows them and writes PNGs.
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "view/options.h"
#include "view/run.h"

namespace {

// Each message in one write: standard error has no buffer.
class StandardError final : public tessarel::view::MessageSink {
 public:
  void write(std::string_view line) override { std::fwrite(line.data(), 1, line.size(), stderr); }
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const tessarel::view::CommandLine line = tessarel::view::parse_command_line(args);
  if (line.status) {
    std::fwrite(line.standard_output.data(), 1, line.standard_output.size(), stdout);
    std::fwrite(line.standard_error.data(), 1, line.standard_error.size(), stderr);
    return *line.status;
  }
  tessarel::platform::Platform& platform = tessarel::platform::default_platform();
  StandardError messages;
  tessarel::view::RunServices services{platform.files(), platform.console_terminal(), messages};
  return tessarel::view::run_view(line.options, services);
}
