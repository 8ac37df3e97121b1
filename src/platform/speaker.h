#pragma once

namespace tessarel::platform {

// Where the console's tones are heard. A tone sounds from sound() until silence() or the next
// sound(); a device that can only ring a bell rings it once per sound().
class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void sound(double frequency_hz) = 0;
  virtual void silence() = 0;
};

}  // namespace tessarel::platform
