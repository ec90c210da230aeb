// The main loop's pacing: one frame per interval while there is one, none without, no burst of
// frames to make up for a stall, a prompt frame when the pace turns lively, and sleeps that end
// in time for the next frame or timer but never outlast a poll for platform events. And the
// pace itself: which situation gets which interval.
#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include "app/draw_rate.h"

namespace nook {
namespace {

constexpr double interval = FramePace::fullMs;
constexpr double calm = FramePace::calmMs;
constexpr double poll = FramePacer::idlePollMs;

// Steps a pacer the way the main loop does, every `turnMs` from `startMs` to `endMs`, and answers
// the instants at which it drew.
std::vector<double> framesDrawn(double startMs, double endMs, double turnMs, std::optional<double> pace = interval) {
  FramePacer pacer(startMs);
  std::vector<double> drawn;
  for (double now = startMs; now < endMs; now += turnMs) {
    if (!pacer.frameDue(now, pace)) continue;
    drawn.push_back(now);
    pacer.frameStarted(now, *pace);
  }
  return drawn;
}

TEST(FramePacer, DrawsSixtyFramesASecondHoweverOftenTheLoopTurns) {
  for (double turnMs : {0.5, 1.0, 4.0}) {
    const std::vector<double> drawn = framesDrawn(1000, 2000, turnMs);
    EXPECT_NEAR(static_cast<double>(drawn.size()), 60, 1) << "turning every " << turnMs << " ms";
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), 1000) << "the first frame is due at the start";
  }
}

TEST(FramePacer, DrawsAtTheCalmPaceWhenAskedTo) {
  EXPECT_NEAR(static_cast<double>(framesDrawn(1000, 2000, 1, calm).size()), 1000 / calm, 1);
}

TEST(FramePacer, DrawsNothingWithoutAnInterval) { EXPECT_TRUE(framesDrawn(1000, 2000, 1, std::nullopt).empty()); }

TEST(FramePacer, TurningLivelyDrawsOneShortIntervalAfterTheLastFrame) {
  FramePacer pacer(0);
  pacer.frameStarted(0, calm);
  EXPECT_FALSE(pacer.frameDue(10, calm));
  EXPECT_FALSE(pacer.frameDue(10, interval)) << "not before a short interval has passed";
  EXPECT_TRUE(pacer.frameDue(interval, interval)) << "not at the calm time already planned";
  EXPECT_DOUBLE_EQ(pacer.waitMs(10, interval, std::nullopt), interval - 10);
  pacer.frameStarted(interval, interval);
  EXPECT_TRUE(pacer.frameDue(2 * interval, interval));
}

TEST(FramePacer, TurningCalmWaitsTheLongerInterval) {
  FramePacer pacer(0);
  pacer.frameStarted(0, interval);
  EXPECT_FALSE(pacer.frameDue(interval, calm)) << "the fast frame planned is not drawn";
  EXPECT_TRUE(pacer.frameDue(calm, calm));
  pacer.frameStarted(calm, calm);
  EXPECT_FALSE(pacer.frameDue(calm + interval, calm));
  EXPECT_TRUE(pacer.frameDue(2 * calm, calm));
}

TEST(FramePacer, AStallIsNotMadeUpWithABurstOfFrames) {
  // The loop turns every millisecond but stalls from 100 to 400 ms; after it, frames come at the
  // usual rate instead of making up the 18 that were missed.
  FramePacer pacer(0);
  int afterStall = 0;
  for (double now = 0; now < 1000; now += 1) {
    if ((now > 100 && now < 400) || !pacer.frameDue(now, interval)) continue;
    if (now >= 400) ++afterStall;
    pacer.frameStarted(now, interval);
  }
  EXPECT_GE(afterStall, 36);
  EXPECT_LE(afterStall, 38);
}

TEST(FramePacer, AFrameLateByLessThanAnIntervalKeepsTheRhythm) {
  FramePacer pacer(0);
  pacer.frameStarted(0, interval);
  pacer.frameStarted(interval + 5, interval);  // began 5 ms after it was due
  EXPECT_TRUE(pacer.frameDue(2 * interval, interval));
}

TEST(FramePacer, SleepsUntilTheNextFrameOrTimerAndNeverLongerThanAPoll) {
  FramePacer pacer(0);
  pacer.frameStarted(0, interval);
  struct Case {
    double nowMs;
    std::optional<double> pace;
    std::optional<double> untilTimerMs;
    double expected;
  };
  const Case cases[] = {
      {4, interval, std::nullopt, interval - 4},  // the next frame
      {4, interval, 2.0, 2},                      // a timer before it
      {4, interval, 30.0, interval - 4},          // a timer after it
      {4, std::nullopt, std::nullopt, poll},      // no frames: only the poll
      {4, std::nullopt, 7.0, 7},                  // no frames, a timer
      {4, std::nullopt, 500.0, poll},             // a far timer waits no longer than a poll
      {4, 200.0, std::nullopt, poll},             // a slow pace still polls
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(pacer.waitMs(c.nowMs, c.pace, c.untilTimerMs), c.expected)
        << "at " << c.nowMs << " ms, pace " << c.pace.value_or(-1);
  }
  EXPECT_LE(pacer.waitMs(100, interval, std::nullopt), 0) << "an overdue frame does not wait";
}

TEST(FramePace, EachSituationGetsItsInterval) {
  struct Case {
    PaceInputs inputs;
    std::optional<double> expected;
    const char* what;
  };
  const Case cases[] = {
      {{.shown = true, .lively = false, .batterySaver = false}, FramePace::calmMs, "the calm room"},
      {{.shown = true, .lively = false, .batterySaver = true}, FramePace::saverCalmMs, "calm, saving the battery"},
      {{.shown = true, .lively = true, .batterySaver = false}, FramePace::fullMs, "input or fast motion"},
      {{.shown = true, .lively = true, .batterySaver = true}, FramePace::fullMs, "a drag never stutters"},
      {{.shown = false, .lively = false, .batterySaver = false}, std::nullopt, "minimised or covered"},
      {{.shown = false, .lively = true, .batterySaver = false}, std::nullopt, "motion nobody can see"},
  };
  for (const Case& c : cases) EXPECT_EQ(frameIntervalMs(c.inputs), c.expected) << c.what;
  EXPECT_LT(FramePace::fullMs, FramePace::calmMs);
  EXPECT_LT(FramePace::calmMs, FramePace::saverCalmMs);
}

TEST(FramePace, LivelinessLastsALingerAfterTheLastLivelyMoment) {
  Liveliness liveliness;
  EXPECT_FALSE(liveliness.at(0)) << "nothing lively yet";
  liveliness.note(100);
  EXPECT_TRUE(liveliness.at(100));
  EXPECT_TRUE(liveliness.at(100 + FramePace::lingerMs - 1));
  EXPECT_FALSE(liveliness.at(100 + FramePace::lingerMs));
  liveliness.note(900);
  EXPECT_TRUE(liveliness.at(100 + FramePace::lingerMs)) << "a new moment extends it";
}

}  // namespace
}  // namespace nook
