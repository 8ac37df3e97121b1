#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/speaker.h"

namespace tessarel::console {

// The PC's timing, which beeps follow: the timer's input clock, the system clock tick (18.2 Hz)
// and the tone player's tick, 32 times faster.
inline constexpr std::int64_t kTimerClockHz = 1193182;
inline constexpr std::int64_t kTimerCountsPerSystemTick = 65536;
inline constexpr std::int64_t kTimerCountsPerPlayerTick = 2048;
inline constexpr std::int64_t kPlayerTicksPerSystemTick =
    kTimerCountsPerSystemTick / kTimerCountsPerPlayerTick;

// The beep: the timer clock divided by 1492 (about 800 Hz) for 144 player ticks (about 0.25 s).
inline constexpr std::uint16_t kBeepDivisor = 1492;
inline constexpr std::uint16_t kBeepDurationTicks = 144;
// After queuing a beep the caller waits for this many system clock ticks to go by.
inline constexpr std::int64_t kBeepPauseSystemTicks = 8;

inline constexpr std::size_t kToneQueueCapacity = 32;
inline constexpr std::size_t kToneQueueBytes = 256;

// Plays queued tones one after another on the speaker, paced by the player's tick. There is no
// thread behind it: the console calls update() at every operation and waits through it, so the
// speaker changes at the player tick when a tone starts or ends as long as a console call is
// waiting, and otherwise at the next console call (a tone then sounds on until that call).
//
// The player is started on a system clock tick by the first tone queued while it is stopped; it
// takes a queued tone at the next player tick when idle, or at once when the tone before it
// ends, and stops by itself on the second system tick after it ran out of tones.
class TonePlayer {
 public:
  TonePlayer(platform::Clock& clock, platform::Speaker& speaker, platform::Memory& memory);
  TonePlayer(const TonePlayer&) = delete;
  TonePlayer& operator=(const TonePlayer&) = delete;
  ~TonePlayer();

  // Queues the beep tone and returns once the system clock has ticked 8 times. Raises error 7
  // when the queue's storage cannot be had.
  void beep();
  // Queues the beep tone without the pause after it: a printed byte 7. Waits for a system tick
  // first when the player is stopped, for room when the queue is full, and for the player to take
  // the tone when nothing is ahead of it. Raises error 7 when the queue's storage cannot be had.
  void queue_beep_tone();
  // Brings the player and the speaker up to the present.
  void update();
  // Waits until every queued tone has played, then silences the speaker.
  void drain();

  [[nodiscard]] bool running() const noexcept { return running_; }
  [[nodiscard]] std::size_t queued() const noexcept { return count_; }

 private:
  struct Tone {
    std::uint16_t divisor;
    std::uint16_t duration_ticks;
    std::uint16_t rest_ticks;
    std::uint16_t reserved;
  };
  static_assert(sizeof(Tone) * kToneQueueCapacity == kToneQueueBytes);

  enum class Phase { kIdle, kSounding, kResting };

  [[nodiscard]] std::int64_t now_tick();
  [[nodiscard]] platform::Clock::Duration time_of_tick(std::int64_t tick) const;
  void advance(std::int64_t now);
  void take(std::int64_t tick);
  void tone_done(std::int64_t tick);
  [[nodiscard]] std::int64_t next_event() const;
  void wait_until_tick(std::int64_t tick);
  void push(Tone tone);

  platform::Clock& clock_;
  platform::Speaker& speaker_;
  platform::Memory& memory_;
  platform::Clock::Duration epoch_;

  Tone* queue_ = nullptr;  // ring of kToneQueueCapacity, allocated on first use
  std::size_t head_ = 0;
  std::size_t count_ = 0;

  bool running_ = false;
  Phase phase_ = Phase::kIdle;
  bool sounding_ = false;
  std::int64_t take_at_ = 0;    // idle with tones queued: the tick that takes the first
  std::int64_t stop_at_ = 0;    // idle with none queued: the tick at which the player stops
  std::int64_t sound_end_ = 0;  // sounding: the tick the tone ends
  std::int64_t rest_end_ = 0;   // sounding or resting: the tick the rest after it ends
};

}  // namespace tessarel::console
