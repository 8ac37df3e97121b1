#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "platform/signals.h"
#include "platform/standard_output.h"
#include "platform/user_terminal.h"

namespace tessarel::testing {

// A machine with whatever facts a test sets; by default one that passes every start-up check.
struct FakeMachine final : platform::Machine {
  platform::PlatformVersion facts_version{6, 1};
  platform::ProcessorClass facts_processor = platform::ProcessorClass::thirty_two_bit;
  std::uint64_t facts_memory = std::uint64_t{1} << 32;

  platform::PlatformVersion version() override { return facts_version; }
  platform::ProcessorClass processor_class() override { return facts_processor; }
  std::uint64_t memory_obtainable() override { return facts_memory; }
};

// Signals that a test delivers: a break request now, or at the n-th look a break check takes.
class FakeSignals final : public platform::Signals {
 public:
  void request_break() noexcept { requested_ = true; }
  void request_break_at_check(int check) noexcept { request_at_check_ = check; }
  std::function<void()> on_give_back;  // run when signals that were taken are given back

  [[nodiscard]] bool taken() const noexcept { return taken_; }
  [[nodiscard]] int times_taken() const noexcept { return times_taken_; }
  [[nodiscard]] int checks() const noexcept { return checks_; }

  void take_over() noexcept override {
    taken_ = true;
    ++times_taken_;
  }
  void give_back() noexcept override {
    if (taken_ && on_give_back) on_give_back();
    taken_ = false;
  }
  bool break_requested() noexcept override {
    if (++checks_ == request_at_check_) requested_ = true;
    return requested_;
  }
  void clear_break_request() noexcept override { requested_ = false; }

 private:
  bool requested_ = false;
  int request_at_check_ = 0;
  int checks_ = 0;
  bool taken_ = false;
  int times_taken_ = 0;
};

struct FakeUserTerminal final : platform::UserTerminal {
  int discards = 0;
  int restores = 0;

  void discard_pending_input() noexcept override { ++discards; }
  void restore_modes() noexcept override { ++restores; }
};

struct CapturedStandardOutput final : platform::StandardOutput {
  std::string text;
  int failure = 0;  // an errno that every write fails with, when set

  int write(std::string_view bytes) noexcept override {
    if (failure != 0) return failure;
    text += bytes;
    return 0;
  }
};

}  // namespace tessarel::testing
