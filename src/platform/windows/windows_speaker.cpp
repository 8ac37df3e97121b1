#include "platform/windows/windows_speaker.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace tessarel::platform {

void WindowsSpeaker::sound(double frequency_hz) {
  if (!console_.interactive()) return;
  // Beep takes 37 to 32767 Hz.
  const long frequency = std::lround(std::clamp(frequency_hz, 37.0, 32767.0));
  ::Beep(static_cast<DWORD>(frequency), static_cast<DWORD>(kToneLength.count()));
}

}  // namespace tessarel::platform
