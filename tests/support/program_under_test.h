#pragma once

#include <string>
#include <vector>

#include "platform/memory.h"
#include "program/program.h"
#include "support/test_platform.h"

namespace tessarel::testing {

// The whole program, run on the test platform.
struct ProgramUnderTest {
  TestPlatform platform;
  // The platform's parts, under the names the tests give them.
  VirtualFileSystem& files = platform.virtual_files;
  FakeMachine& machine = platform.fake_machine;
  FakeSignals& signals = platform.fake_signals;
  FakeUserTerminal& terminal = platform.fake_user_terminal;
  CapturedStandardOutput& standard_output = platform.captured_standard_output;
  CapturedStandardOutput& standard_error = platform.captured_standard_error;
  FakeTerminal& screen = platform.screen;
  FakeClock& clock = platform.fake_clock;
  FakeSpeaker& speaker = platform.fake_speaker;
  std::vector<std::string>& environment = platform.environment_entries;
  const bool& console_made = platform.console_made;
  bool& copy_unseen = platform.copy_unseen;

  int run(const std::vector<std::string>& arguments,
          platform::Memory& memory = platform::free_store()) {
    platform.run_memory = &memory;
    // As the process is given them: one C string each.
    std::vector<const char*> given;
    given.reserve(arguments.size());
    for (const std::string& argument : arguments) given.push_back(argument.c_str());
    return program::run_program(platform, given);
  }

  // A run and the lines its console showed.
  struct Shown {
    int status = -1;
    std::string console;
  };
  Shown run_and_show(const std::vector<std::string>& arguments,
                     platform::Memory& memory = platform::free_store()) {
    screen.take_output();
    Shown shown;
    shown.status = run(arguments, memory);
    shown.console = screen.take_output();
    return shown;
  }
};

}  // namespace tessarel::testing
