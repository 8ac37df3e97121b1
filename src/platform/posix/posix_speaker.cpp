#include "platform/posix/posix_speaker.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include <limits>

namespace tessarel::platform {
namespace {

// The tone ioctl takes the period in cycles of the PC timer's input clock.
constexpr double kTimerClockHz = 1193182.0;

// Asking for silence is how we learn whether the terminal takes the ioctl at all.
bool accepts_tone_ioctl(const PosixTerminal& terminal) {
  return terminal.interactive() && ::ioctl(terminal.descriptor(), KIOCSOUND, 0) == 0;
}

// The nearest whole number of timer cycles, halves rounded up; no tone (0) where the frequency
// gives none that the ioctl can take. Done by hand: the mathematics library would be loaded at
// every start-up for this one rounding.
long timer_cycles(double frequency_hz) {
  const double cycles = kTimerClockHz / frequency_hz;
  if (!(cycles >= 0.0 && cycles < static_cast<double>(std::numeric_limits<long>::max()))) {
    return 0;
  }
  const auto whole = static_cast<long>(cycles);
  return cycles - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}

}  // namespace

PosixSpeaker::PosixSpeaker(PosixTerminal& terminal)
    : terminal_(terminal), tone_ioctl_(accepts_tone_ioctl(terminal)) {}

PosixSpeaker::~PosixSpeaker() { silence(); }

void PosixSpeaker::sound(double frequency_hz) {
  if (tone_ioctl_) {
    ::ioctl(terminal_.descriptor(), KIOCSOUND, timer_cycles(frequency_hz));
  } else if (terminal_.interactive()) {
    terminal_.write("\a");
  }
}

void PosixSpeaker::silence() {
  if (tone_ioctl_) {
    ::ioctl(terminal_.descriptor(), KIOCSOUND, 0);
  }
}

}  // namespace tessarel::platform
