#include "platform/posix/posix_speaker.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include <cmath>

namespace tessarel::platform {
namespace {

// The tone ioctl takes the period in cycles of the PC timer's input clock.
constexpr double kTimerClockHz = 1193182.0;

// Asking for silence is how we learn whether the terminal takes the ioctl at all.
bool accepts_tone_ioctl(const PosixTerminal& terminal) {
  return terminal.interactive() && ::ioctl(terminal.descriptor(), KIOCSOUND, 0) == 0;
}

}  // namespace

PosixSpeaker::PosixSpeaker(PosixTerminal& terminal)
    : terminal_(terminal), tone_ioctl_(accepts_tone_ioctl(terminal)) {}

PosixSpeaker::~PosixSpeaker() { silence(); }

void PosixSpeaker::sound(double frequency_hz) {
  if (tone_ioctl_) {
    const long period = std::lround(kTimerClockHz / frequency_hz);
    ::ioctl(terminal_.descriptor(), KIOCSOUND, period);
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
