#pragma once

#include <chrono>

#include "platform/speaker.h"
#include "platform/windows/windows_console.h"

namespace tessarel::platform {

// Tones with Beep, which plays a tone of a given length and returns when it has played. Each
// sound() plays one tone of the console's beep length (the only tone it makes); silence() has
// nothing to stop. Beep returns before the console's pause after a beep is over, so the pause
// keeps its length. Without a console the tones stay silent, so that logs hold no bell bytes.
class WindowsSpeaker final : public Speaker {
 public:
  // The console's beep: 144 ticks of the PC timer's 1193182 / 2048 Hz player clock.
  static constexpr std::chrono::milliseconds kToneLength{247};

  explicit WindowsSpeaker(const WindowsConsole& console) noexcept : console_(console) {}

  void sound(double frequency_hz) override;
  void silence() override {}

 private:
  const WindowsConsole& console_;
};

}  // namespace tessarel::platform
