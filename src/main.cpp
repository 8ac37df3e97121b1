#include <span>

#include "platform/platform.h"
#include "program/program.h"

int main(int argc, char** argv) {
  using namespace tessarel;
  // The one place that chooses the platform: the one this build runs on. Nothing is copied
  // here: until the start-up checks have passed, the run takes no memory it might not get.
  return program::run_program(platform::default_platform(),
                              platform::command_arguments(argc, argv));
}
