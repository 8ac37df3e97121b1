#include <string>
#include <vector>

#include "platform/platform.h"
#include "program/program.h"

int main(int argc, char** argv) {
  using namespace tessarel;
  // The one place that chooses the platform: the one this build runs on.
  const std::unique_ptr<platform::Platform> platform = platform::default_platform();
  const std::vector<std::string> arguments = platform::command_arguments(argc, argv);
  return program::run_program(*platform, arguments);
}
