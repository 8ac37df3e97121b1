#pragma once

#include <chrono>
#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/speaker.h"
#include "platform/terminal.h"
#include "support/fake_memory.h"

namespace tessarel::testing {

// A terminal that keeps what is written to it.
class FakeTerminal final : public platform::Terminal {
 public:
  explicit FakeTerminal(bool interactive = true, bool utf8 = true,
                        std::optional<platform::TerminalSize> size = platform::TerminalSize{25, 80})
      : interactive_(interactive), utf8_(utf8), size_(size) {}

  [[nodiscard]] bool interactive() const override { return interactive_; }
  [[nodiscard]] std::optional<platform::TerminalSize> size() override { return size_; }
  [[nodiscard]] bool utf8() const override {
    ++utf8_questions_;
    return utf8_;
  }
  void write(std::string_view bytes) override {
    output_.append(bytes);
    ++writes_;
  }
  void set_ending_for_signals(std::string_view bytes) noexcept override {
    ending_for_signals_.assign(bytes);
  }

  [[nodiscard]] const std::string& output() const { return output_; }
  // What a terminating signal would write now.
  [[nodiscard]] const std::string& ending_for_signals() const { return ending_for_signals_; }
  // Returns what was written since the last call.
  std::string take_output() { return std::exchange(output_, {}); }
  [[nodiscard]] int writes() const { return writes_; }
  // How often the character set was asked for.
  [[nodiscard]] int utf8_questions() const { return utf8_questions_; }

 private:
  bool interactive_;
  bool utf8_;
  mutable int utf8_questions_ = 0;
  std::optional<platform::TerminalSize> size_;
  std::string output_;
  std::string ending_for_signals_;
  int writes_ = 0;
};

// A clock whose sleeps take no time: they move the clock to the deadline.
class FakeClock final : public platform::Clock {
 public:
  explicit FakeClock(Duration start = Duration::zero()) : now_(start) {}

  [[nodiscard]] Duration now() override { return now_; }
  void sleep_until(Duration deadline) override {
    sleeps_.push_back(deadline);
    if (deadline > now_) now_ = deadline;
  }
  void advance(Duration by) { now_ += by; }

  [[nodiscard]] const std::vector<Duration>& sleeps() const { return sleeps_; }

 private:
  Duration now_;
  std::vector<Duration> sleeps_;
};

// A speaker that records when it was switched, on the fake clock.
class FakeSpeaker final : public platform::Speaker {
 public:
  struct Event {
    platform::Clock::Duration at;
    bool on;
    double frequency_hz;  // 0 when off
  };

  explicit FakeSpeaker(platform::Clock& clock) : clock_(clock) {}

  void sound(double frequency_hz) override {
    events_.push_back({clock_.now(), true, frequency_hz});
  }
  void silence() override { events_.push_back({clock_.now(), false, 0.0}); }

  [[nodiscard]] const std::vector<Event>& events() const { return events_; }
  // The switch-ons only.
  [[nodiscard]] std::vector<Event> tones() const {
    std::vector<Event> on;
    for (const Event& event : events_) {
      if (event.on) on.push_back(event);
    }
    return on;
  }
  // The first switch-off at or after a time.
  [[nodiscard]] std::optional<platform::Clock::Duration> off_after(
      platform::Clock::Duration at) const {
    for (const Event& event : events_) {
      if (!event.on && event.at >= at) return event.at;
    }
    return std::nullopt;
  }

 private:
  platform::Clock& clock_;
  std::vector<Event> events_;
};

}  // namespace tessarel::testing
