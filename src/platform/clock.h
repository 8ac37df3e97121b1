#pragma once

#include <chrono>

namespace tessarel::platform {

// A monotonic clock that the console's timing (beep pauses, the tone player) runs on.
class Clock {
 public:
  using Duration = std::chrono::nanoseconds;

  virtual ~Clock() = default;
  // Time since a fixed but arbitrary point; it never goes backwards.
  [[nodiscard]] virtual Duration now() = 0;
  // Returns when now() has reached the deadline, or earlier if interrupted; callers check again.
  virtual void sleep_until(Duration deadline) = 0;
};

// The system's monotonic clock.
class SteadyClock final : public Clock {
 public:
  [[nodiscard]] Duration now() override;
  void sleep_until(Duration deadline) override;
};

}  // namespace tessarel::platform
