#include "console/tone_player.h"

#include <gtest/gtest.h>

#include <chrono>

#include "errors/run_time_error.h"
#include "support/error_of.h"
#include "support/fake_platform.h"

namespace tessarel::console {
namespace {

using std::chrono::duration;
using std::chrono::duration_cast;
using std::chrono::nanoseconds;
using testing::error_of;
using Seconds = duration<double>;

// The PC's clocks, from their definitions rather than from the player's constants.
constexpr double kSystemTick = 65536.0 / 1193182.0;  // about 54.9 ms
constexpr double kPlayerTick = 2048.0 / 1193182.0;   // about 1.72 ms
constexpr double kBeepHz = 1193182.0 / 1492.0;       // about 799.7 Hz
constexpr double kBeepSeconds = 144 * kPlayerTick;   // about 0.247 s
// Rounding between ticks and nanoseconds stays well under this.
constexpr double kSlack = 1e-6;

double seconds(nanoseconds at) { return duration_cast<Seconds>(at).count(); }

class TonePlayerTest : public ::testing::Test {
 protected:
  testing::FakeClock clock_;
  testing::FakeSpeaker speaker_{clock_};
  testing::FakeMemory memory_;
};

TEST_F(TonePlayerTest, BeepPlaysOneToneAndPausesForEightClockTicks) {
  TonePlayer player(clock_, speaker_, memory_);
  player.beep();

  ASSERT_EQ(speaker_.tones().size(), 1U);
  const auto tone = speaker_.tones()[0];
  EXPECT_NEAR(tone.frequency_hz, kBeepHz, 1e-9);
  // Waits for the first tick of the system clock, and the tone sounds one player tick later.
  EXPECT_NEAR(seconds(tone.at), kSystemTick + kPlayerTick, kSlack);
  const auto off = speaker_.off_after(tone.at);
  ASSERT_TRUE(off.has_value());
  EXPECT_NEAR(seconds(*off - tone.at), kBeepSeconds, kSlack);
  // Returns when the tick count has changed eight times after the tick it waited for.
  EXPECT_NEAR(seconds(clock_.now()), 9 * kSystemTick, kSlack);
  EXPECT_NEAR(seconds(clock_.now() - tone.at), 0.439 - kPlayerTick, 0.001);
}

TEST_F(TonePlayerTest, BeepCalledBetweenTicksReturnsWithinItsStatedPause) {
  for (const double offset : {0.0, 0.001, 0.020, 0.054}) {
    testing::FakeClock clock(duration_cast<nanoseconds>(Seconds(10.0)));
    testing::FakeSpeaker speaker(clock);
    TonePlayer player(clock, speaker, memory_);
    clock.advance(duration_cast<nanoseconds>(Seconds(offset)));
    const auto called = clock.now();
    player.beep();
    // A stopped player waits for the next tick (at most 55 ms), then eight ticks more.
    const double pause = seconds(clock.now() - called);
    EXPECT_GT(pause, 8 * kSystemTick) << offset;
    EXPECT_LE(pause, 0.5) << offset;
    ASSERT_EQ(speaker.tones().size(), 1U);
    EXPECT_LE(seconds(speaker.tones()[0].at - called), kSystemTick + kPlayerTick + kSlack);
  }
}

TEST_F(TonePlayerTest, BeepWhileThePlayerRunsPausesForEightTickChangesOnly) {
  for (const double offset : {0.001, 0.020, 0.054}) {
    testing::FakeClock clock;
    testing::FakeSpeaker speaker(clock);
    TonePlayer player(clock, speaker, memory_);
    player.queue_beep_tone();  // starts the player on the first tick
    clock.advance(duration_cast<nanoseconds>(Seconds(offset)));
    const auto called = clock.now();
    player.beep();
    const double pause = seconds(clock.now() - called);
    EXPECT_GT(pause, 0.384) << offset;
    EXPECT_LE(pause, 0.439 + kSlack) << offset;
    // The second tone follows the first without a gap.
    ASSERT_EQ(speaker.tones().size(), 2U);
    EXPECT_NEAR(seconds(speaker.tones()[1].at - speaker.tones()[0].at), kBeepSeconds, kSlack);
  }
}

TEST_F(TonePlayerTest, TwoBeepsAreTwoSeparateTonesAndReturnAbout093SecondsAfterTheFirst) {
  TonePlayer player(clock_, speaker_, memory_);
  player.beep();
  player.beep();

  const auto tones = speaker_.tones();
  ASSERT_EQ(tones.size(), 2U);
  const auto first_off = speaker_.off_after(tones[0].at);
  ASSERT_TRUE(first_off.has_value());
  ASSERT_LT(*first_off, tones[1].at);
  // The player has stopped by the second beep, which waits for a clock tick again.
  EXPECT_NEAR(seconds(tones[1].at - *first_off), 9 * kSystemTick - kBeepSeconds, kSlack);
  EXPECT_NEAR(seconds(tones[1].at - *first_off), 0.247, 0.002);
  EXPECT_NEAR(seconds(clock_.now() - tones[0].at), 0.93, 0.005);
  const auto second_off = speaker_.off_after(tones[1].at);
  ASSERT_TRUE(second_off.has_value());
  EXPECT_NEAR(seconds(*second_off - tones[1].at), kBeepSeconds, kSlack);
}

TEST_F(TonePlayerTest, QueuedTonesPlayBackToBackAndDrainWaitsForThem) {
  TonePlayer player(clock_, speaker_, memory_);
  player.queue_beep_tone();
  player.queue_beep_tone();
  player.queue_beep_tone();
  // Only the waits for the tick and for the first tone to be taken.
  EXPECT_NEAR(seconds(clock_.now()), kSystemTick + kPlayerTick, kSlack);
  EXPECT_EQ(player.queued(), 2U);

  player.drain();
  const auto tones = speaker_.tones();
  ASSERT_EQ(tones.size(), 3U);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(seconds(tones[static_cast<std::size_t>(i)].at),
                kSystemTick + kPlayerTick + i * kBeepSeconds, kSlack);
  }
  EXPECT_NEAR(seconds(clock_.now()), kSystemTick + kPlayerTick + 3 * kBeepSeconds, kSlack);
  ASSERT_FALSE(speaker_.events().empty());
  EXPECT_FALSE(speaker_.events().back().on);
  EXPECT_EQ(player.queued(), 0U);
}

TEST_F(TonePlayerTest, AFullQueueWaitsForThePlayerToTakeATone) {
  TonePlayer player(clock_, speaker_, memory_);
  // One tone playing and 32 waiting.
  for (std::size_t i = 0; i <= kToneQueueCapacity; ++i) {
    player.queue_beep_tone();
  }
  const auto filled = clock_.now();
  EXPECT_EQ(player.queued(), 32U);
  EXPECT_EQ(speaker_.tones().size(), 1U);

  // The next one waits until the playing tone has ended and the player has taken another.
  player.queue_beep_tone();
  EXPECT_NEAR(seconds(clock_.now() - filled), kBeepSeconds, kSlack);
  EXPECT_EQ(player.queued(), 32U);
  EXPECT_EQ(speaker_.tones().size(), 2U);
  player.queue_beep_tone();
  EXPECT_NEAR(seconds(clock_.now() - filled), 2 * kBeepSeconds, kSlack);
}

TEST_F(TonePlayerTest, ThePlayerStopsByItselfAfterItRunsOutOfTones) {
  TonePlayer player(clock_, speaker_, memory_);
  player.queue_beep_tone();
  player.drain();
  const auto ended = clock_.now();

  // Still running just after: the next tone needs no wait for a system clock tick, only for
  // the next player tick.
  player.queue_beep_tone();
  EXPECT_NEAR(seconds(clock_.now() - ended), kPlayerTick, kSlack);
  EXPECT_NEAR(seconds(speaker_.tones()[1].at - ended), kPlayerTick, kSlack);
  player.drain();
  const auto second_end = clock_.now();

  clock_.advance(duration_cast<nanoseconds>(Seconds(0.054)));
  player.update();
  EXPECT_TRUE(player.running());
  clock_.advance(duration_cast<nanoseconds>(Seconds(0.056)));
  player.update();
  EXPECT_FALSE(player.running());
  EXPECT_GT(seconds(clock_.now() - second_end), 0.055);

  const auto called = clock_.now();
  player.queue_beep_tone();
  // Waited for a system tick to start the player again, then for it to take the tone.
  EXPECT_GT(seconds(clock_.now() - called), kPlayerTick + kSlack);
}

TEST_F(TonePlayerTest, AQueuedToneSoundsAtOnceAndEndsAtTheNextUpdateAfterItsTime) {
  TonePlayer player(clock_, speaker_, memory_);
  player.queue_beep_tone();
  ASSERT_EQ(speaker_.tones().size(), 1U);
  EXPECT_NEAR(seconds(speaker_.tones()[0].at), kSystemTick + kPlayerTick, kSlack);
  clock_.advance(duration_cast<nanoseconds>(Seconds(0.2)));
  player.update();
  EXPECT_EQ(speaker_.events().size(), 1U);  // still sounding
  clock_.advance(duration_cast<nanoseconds>(Seconds(0.1)));
  player.update();
  ASSERT_EQ(speaker_.events().size(), 2U);
  EXPECT_FALSE(speaker_.events().back().on);
}

TEST_F(TonePlayerTest, QueueStorageComesFromMemoryOnFirstUseAndGoesBack) {
  {
    TonePlayer player(clock_, speaker_, memory_);
    EXPECT_EQ(memory_.allocations, 0);
    player.queue_beep_tone();
    player.beep();
    EXPECT_EQ(memory_.allocations, 1);
    EXPECT_EQ(memory_.last_size, 256U);
  }
  EXPECT_EQ(memory_.releases, 1);
  EXPECT_EQ(memory_.released_size, 256U);
}

TEST_F(TonePlayerTest, NoMemoryForTheQueueRaisesError7WithoutATone) {
  memory_.refuse = true;
  TonePlayer player(clock_, speaker_, memory_);
  for (auto queue : {&TonePlayer::beep, &TonePlayer::queue_beep_tone}) {
    EXPECT_EQ(error_of([&] { (player.*queue)(); }), errors::kOutOfMemory);
  }
  EXPECT_TRUE(speaker_.events().empty());
  EXPECT_TRUE(clock_.sleeps().empty());
}

TEST_F(TonePlayerTest, DrainWithNothingQueuedOnlySilences) {
  TonePlayer player(clock_, speaker_, memory_);
  player.drain();
  EXPECT_TRUE(clock_.sleeps().empty());
  ASSERT_EQ(speaker_.events().size(), 1U);
  EXPECT_FALSE(speaker_.events()[0].on);
}

}  // namespace
}  // namespace tessarel::console
