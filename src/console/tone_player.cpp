#include "console/tone_player.h"

#include <algorithm>
#include <memory>

#include "errors/run_time_error.h"

namespace tessarel::console {
namespace {

using Duration = platform::Clock::Duration;

// Player ticks as an exact fraction of nanoseconds: one tick is kTickNanosNumerator /
// kTickNanosDenominator ns. Both directions split the value first so that no product overflows.
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t kTickNanosNumerator = kTimerCountsPerPlayerTick * kNanosecondsPerSecond;
constexpr std::int64_t kTickNanosDenominator = kTimerClockHz;

std::int64_t ticks_in(std::int64_t nanoseconds) {
  if (nanoseconds < 0) {
    return -1;
  }
  const std::int64_t whole = nanoseconds / kTickNanosNumerator;
  const std::int64_t part = nanoseconds % kTickNanosNumerator;
  return whole * kTickNanosDenominator + part * kTickNanosDenominator / kTickNanosNumerator;
}

// The first nanosecond at which ticks_in() reaches `tick`.
std::int64_t nanoseconds_at(std::int64_t tick) {
  const std::int64_t whole = tick / kTickNanosDenominator;
  const std::int64_t part = tick % kTickNanosDenominator;
  return whole * kTickNanosNumerator +
         (part * kTickNanosNumerator + kTickNanosDenominator - 1) / kTickNanosDenominator;
}

std::int64_t next_system_tick(std::int64_t tick) {
  return (tick / kPlayerTicksPerSystemTick + 1) * kPlayerTicksPerSystemTick;
}

constexpr double kTimerClock = static_cast<double>(kTimerClockHz);

}  // namespace

TonePlayer::TonePlayer(platform::Clock& clock, platform::Speaker& speaker, platform::Memory& memory)
    : clock_(clock), speaker_(speaker), memory_(memory), epoch_(clock.now()) {}

TonePlayer::~TonePlayer() {
  if (sounding_) {
    speaker_.silence();
  }
  if (queue_ != nullptr) {
    std::destroy_n(queue_, kToneQueueCapacity);
    memory_.release(queue_, kToneQueueBytes);
  }
}

std::int64_t TonePlayer::now_tick() { return ticks_in((clock_.now() - epoch_).count()); }

Duration TonePlayer::time_of_tick(std::int64_t tick) const {
  return epoch_ + Duration(nanoseconds_at(tick));
}

void TonePlayer::beep() {
  queue_beep_tone();
  const std::int64_t now = now_tick();
  wait_until_tick((now / kPlayerTicksPerSystemTick + kBeepPauseSystemTicks) *
                  kPlayerTicksPerSystemTick);
}

void TonePlayer::queue_beep_tone() {
  if (queue_ == nullptr) {
    void* block = memory_.allocate(kToneQueueBytes);
    if (block == nullptr) {
      throw RunTimeError(errors::kOutOfMemory);
    }
    queue_ = static_cast<Tone*>(block);
    std::uninitialized_value_construct_n(queue_, kToneQueueCapacity);
  }
  update();
  if (!running_) {
    // The player starts on a tick of the system clock.
    const std::int64_t start = next_system_tick(now_tick());
    wait_until_tick(start);
    running_ = true;
    phase_ = Phase::kIdle;
    stop_at_ = start + 2 * kPlayerTicksPerSystemTick;
  }
  while (count_ == kToneQueueCapacity) {
    wait_until_tick(next_event());
  }
  push(Tone{kBeepDivisor, kBeepDurationTicks, 0, 0});
  // Nothing runs the player between our calls, so an idle player is waited for until it has
  // taken the tone (one player tick at most): the tone then sounds on time and for its length.
  if (phase_ == Phase::kIdle) {
    wait_until_tick(take_at_);
  }
}

void TonePlayer::push(Tone tone) {
  queue_[(head_ + count_) % kToneQueueCapacity] = tone;
  ++count_;
  // An idle player sees the tone at its next tick.
  if (count_ == 1 && phase_ == Phase::kIdle) {
    take_at_ = now_tick() + 1;
  }
}

void TonePlayer::update() { advance(now_tick()); }

void TonePlayer::drain() {
  update();
  while (running_ && (phase_ != Phase::kIdle || count_ > 0)) {
    wait_until_tick(next_event());
  }
  speaker_.silence();
  sounding_ = false;
}

void TonePlayer::advance(std::int64_t now) {
  while (running_) {
    switch (phase_) {
      case Phase::kIdle:
        if (count_ > 0) {
          if (now < take_at_) {
            return;
          }
          take(take_at_);
        } else {
          if (now >= stop_at_) {
            running_ = false;
          }
          return;
        }
        break;
      case Phase::kSounding:
        if (now < sound_end_) {
          return;
        }
        if (rest_end_ > sound_end_) {
          speaker_.silence();
          sounding_ = false;
          phase_ = Phase::kResting;
        } else {
          tone_done(sound_end_);
        }
        break;
      case Phase::kResting:
        if (now < rest_end_) {
          return;
        }
        tone_done(rest_end_);
        break;
    }
  }
}

void TonePlayer::take(std::int64_t tick) {
  const Tone tone = queue_[head_];
  head_ = (head_ + 1) % kToneQueueCapacity;
  --count_;
  speaker_.sound(kTimerClock / tone.divisor);
  sounding_ = true;
  phase_ = Phase::kSounding;
  sound_end_ = tick + tone.duration_ticks;
  rest_end_ = sound_end_ + tone.rest_ticks;
}

void TonePlayer::tone_done(std::int64_t tick) {
  if (count_ > 0) {
    take(tick);  // the next tone follows without a gap
    return;
  }
  if (sounding_) {
    speaker_.silence();
  }
  sounding_ = false;
  phase_ = Phase::kIdle;
  // Out of tones: the player runs on until the second system tick from here.
  stop_at_ = next_system_tick(tick) + kPlayerTicksPerSystemTick;
}

std::int64_t TonePlayer::next_event() const {
  switch (phase_) {
    case Phase::kIdle:
      return count_ > 0 ? take_at_ : stop_at_;
    case Phase::kSounding:
      return sound_end_;
    case Phase::kResting:
      return rest_end_;
  }
  return stop_at_;
}

void TonePlayer::wait_until_tick(std::int64_t tick) {
  for (;;) {
    const std::int64_t now = now_tick();
    advance(now);
    if (now >= tick) {
      return;
    }
    const std::int64_t until = running_ ? std::min(next_event(), tick) : tick;
    clock_.sleep_until(time_of_tick(std::max(until, now + 1)));
  }
}

}  // namespace tessarel::console
