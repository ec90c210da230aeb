// The main loop's pacing: one frame per refresh interval while visible, none while hidden, no
// burst of frames to make up for a stall, and sleeps that end in time for the next frame or
// timer but never outlast a poll for platform events.
#include "app/frame_pacer.h"

#include <gtest/gtest.h>

namespace nook {
namespace {

constexpr double interval = FramePacer::frameIntervalMs;
constexpr double poll = FramePacer::idlePollMs;

// Steps a pacer the way the main loop does, every `turnMs` from `startMs` to `endMs`, and answers
// the instants at which it drew.
std::vector<double> framesDrawn(double startMs, double endMs, double turnMs, bool visible = true) {
  FramePacer pacer(startMs);
  std::vector<double> drawn;
  for (double now = startMs; now < endMs; now += turnMs) {
    if (!pacer.frameDue(now, visible)) continue;
    drawn.push_back(now);
    pacer.frameStarted(now);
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

TEST(FramePacer, DrawsNothingWhileHidden) { EXPECT_TRUE(framesDrawn(1000, 2000, 1, false).empty()); }

TEST(FramePacer, AStallIsNotMadeUpWithABurstOfFrames) {
  // The loop turns every millisecond but stalls from 100 to 400 ms; after it, frames come at the
  // usual rate instead of making up the 18 that were missed.
  FramePacer pacer(0);
  int afterStall = 0;
  for (double now = 0; now < 1000; now += 1) {
    if ((now > 100 && now < 400) || !pacer.frameDue(now, true)) continue;
    if (now >= 400) ++afterStall;
    pacer.frameStarted(now);
  }
  EXPECT_GE(afterStall, 36);
  EXPECT_LE(afterStall, 38);
}

TEST(FramePacer, AFrameLateByLessThanAnIntervalKeepsTheRhythm) {
  FramePacer pacer(0);
  pacer.frameStarted(0);
  pacer.frameStarted(interval + 5);  // began 5 ms after it was due
  EXPECT_TRUE(pacer.frameDue(2 * interval, true));
}

TEST(FramePacer, SleepsUntilTheNextFrameOrTimerAndNeverLongerThanAPoll) {
  FramePacer pacer(0);
  pacer.frameStarted(0);
  struct Case {
    double nowMs;
    bool visible;
    std::optional<double> untilTimerMs;
    double expected;
  };
  const Case cases[] = {
      {4, true, std::nullopt, interval - 4},  // the next frame
      {4, true, 2.0, 2},                      // a timer before it
      {4, true, 30.0, interval - 4},          // a timer after it
      {4, false, std::nullopt, poll},         // hidden: only the poll
      {4, false, 7.0, 7},                     // hidden with a timer
      {4, false, 500.0, poll},                // a far timer waits no longer than a poll
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(pacer.waitMs(c.nowMs, c.visible, c.untilTimerMs), c.expected)
        << "at " << c.nowMs << " ms, visible " << c.visible;
  }
  EXPECT_LE(pacer.waitMs(100, true, std::nullopt), 0) << "an overdue frame does not wait";
}

}  // namespace
}  // namespace nook
