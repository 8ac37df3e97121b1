#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "platform/platform.h"
#include "support/fake_platform.h"
#include "support/fake_process_platform.h"
#include "support/virtual_file_system.h"

namespace tessarel::testing {

// The platform the tests run the program on, built as the real one is: one object that owns every
// part. The parts are doubles for a test to set up and inspect: an in-memory file system, a fake
// machine and fake signals, and a terminal that keeps what is shown. The terminal is not
// interactive, so the console shows its rows as plain lines; its clock takes no time.
class TestPlatform final : public platform::Platform {
 public:
  [[nodiscard]] platform::FileSystem& files() override { return virtual_files; }
  [[nodiscard]] platform::Memory& memory() override { return *run_memory; }
  [[nodiscard]] platform::Machine& machine() override { return fake_machine; }
  [[nodiscard]] platform::Signals& signals() override { return fake_signals; }
  [[nodiscard]] platform::UserTerminal& user_terminal() override { return fake_user_terminal; }
  [[nodiscard]] platform::Terminal& console_terminal() override {
    console_made = true;  // the console is the one thing made of it
    return screen;
  }
  [[nodiscard]] platform::Clock& clock() override { return fake_clock; }
  [[nodiscard]] platform::Speaker& speaker() override { return fake_speaker; }
  [[nodiscard]] platform::StandardOutput& standard_output() override {
    return captured_standard_output;
  }
  [[nodiscard]] platform::StandardOutput& standard_error() override {
    return captured_standard_error;
  }
  [[nodiscard]] std::span<const char* const> environment() override {
    environment_pointers_.clear();
    for (const std::string& entry : environment_entries) {
      environment_pointers_.push_back(entry.c_str());
    }
    return environment_pointers_;
  }
  [[nodiscard]] bool may_copy_unseen() const noexcept override { return copy_unseen; }

  VirtualFileSystem virtual_files;
  platform::Memory* run_memory = &platform::free_store();
  FakeMachine fake_machine;
  FakeSignals fake_signals;
  FakeUserTerminal fake_user_terminal;
  FakeTerminal screen{/*interactive=*/false};
  FakeClock fake_clock;
  FakeSpeaker fake_speaker{fake_clock};
  CapturedStandardOutput captured_standard_output;
  CapturedStandardOutput captured_standard_error;  // the bytes written there as plain bytes
  std::vector<std::string> environment_entries;
  bool console_made = false;  // set when a run made its console
  // Off: a copy makes every call it makes with no large blocks and no write buffer.
  bool copy_unseen = true;

 private:
  std::vector<const char*> environment_pointers_;
};

}  // namespace tessarel::testing
