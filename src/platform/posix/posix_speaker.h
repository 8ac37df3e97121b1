#pragma once

#include "platform/posix/posix_terminal.h"
#include "platform/speaker.h"

namespace tessarel::platform {

// Tones on the PC speaker through the Linux console's tone ioctl where the terminal is a virtual
// console that accepts it; elsewhere each tone rings the terminal's bell once. Without a
// controlling terminal the tones stay silent, so that logs hold no bell bytes.
class PosixSpeaker final : public Speaker {
 public:
  explicit PosixSpeaker(PosixTerminal& terminal);
  PosixSpeaker(const PosixSpeaker&) = delete;
  PosixSpeaker& operator=(const PosixSpeaker&) = delete;
  ~PosixSpeaker() override;

  void sound(double frequency_hz) override;
  void silence() override;

  // True when tones go to the speaker itself rather than the bell.
  [[nodiscard]] bool uses_tone_ioctl() const noexcept { return tone_ioctl_; }

 private:
  PosixTerminal& terminal_;
  bool tone_ioctl_;
};

}  // namespace tessarel::platform
