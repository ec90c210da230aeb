// The frame loop's time arithmetic.
#include "room/frame_step.h"

#include <limits>

#include <gtest/gtest.h>

namespace nook {
namespace {

TEST(FrameStep, StepIsTheGapCappedThenScaled) {
  struct Case {
    double gap, scale, dt;
  };
  const Case cases[] = {
      {0.5, 1, 0.05},                                                        // a long pause never jumps
      {0.016, 1, 0.016}, {0.016, 3, 0.048}, {0.05, 3, 0.15}, {0.016, 0, 0},  // time scale 0 freezes the simulation
      {-0.01, 1, 0},  // a clock that steps back simulates nothing
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(frameStep(c.gap, c.scale), c.dt, 1e-12) << c.gap << " s x " << c.scale;
  }
}

TEST(FrameStep, CatSubStepsNeverExceedTheCap) {
  struct Case {
    double gapSeconds, scale;
    int count;
    double each;
  };
  const Case cases[] = {
      {0.016, 3, 1, 0.048}, {0.05, 3, 3, 0.05}, {0.5, 1, 1, 0.05},
      {0.05, 1, 1, 0.05},   {0.04, 2, 2, 0.04}, {0.016, 0, 1, 0},  // a frozen frame still counts as one (empty) update
  };
  for (const Case& c : cases) {
    SubSteps steps = catSubSteps(frameStep(c.gapSeconds, c.scale));
    EXPECT_EQ(steps.count, c.count) << c.gapSeconds << " s x " << c.scale;
    EXPECT_NEAR(steps.each, c.each, 1e-12) << c.gapSeconds << " s x " << c.scale;
  }
}

TEST(FrameStep, InspectionUpdatesRoundHalfUp) {
  struct Case {
    double seconds;
    int updates;
  };
  const Case cases[] = {{1, 60}, {0.02, 1}, {0.005, 0}, {1.0 / 120, 1}, {0, 0}, {-1, 0}, {10, 600}};
  for (const Case& c : cases) EXPECT_EQ(inspectionUpdates(c.seconds), c.updates) << c.seconds;
}

TEST(FrameStep, InspectionUpdatesStopAtAnHourForAnyDouble) {
  const int hour = 216000;
  EXPECT_EQ(inspectionUpdates(maxInspectionSeconds), hour);
  // 3e7 s once overflowed into hours of updates; 1e9 s and infinity into none.
  for (double seconds : {3600.01, 3e7, 1e9, 1e308, std::numeric_limits<double>::infinity()})
    EXPECT_EQ(inspectionUpdates(seconds), hour) << seconds;
  for (double seconds : {-1e308, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(inspectionUpdates(seconds), 0) << seconds;
}

}  // namespace
}  // namespace nook
