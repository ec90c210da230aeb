/*
 * Checks the FrameTimes summary: the count, nearest-rank median, 95th percentile and worst of the
 * samples it holds, and that it keeps only the latest `kept` samples.
 */
#include "app/frame_times.h"

#include <gtest/gtest.h>

namespace nook {
namespace {

TEST(FrameTimes, NearestRankMedianAndPercentile) {
  FrameTimes times;
  EXPECT_EQ(times.summary().count, 0u);
  for (int ms = 20; ms >= 1; --ms) times.add(ms);  // 1..20 in any order
  FrameTimeSummary summary = times.summary();
  EXPECT_EQ(summary.count, 20u);
  // Ranks ceil(0.5 × 20) = 10 and ceil(0.95 × 20) = 19 of the sorted 1..20 give 10 and 19.
  EXPECT_DOUBLE_EQ(summary.median, 10);
  EXPECT_DOUBLE_EQ(summary.p95, 19);
  EXPECT_DOUBLE_EQ(summary.worst, 20);
}

TEST(FrameTimes, KeepsOnlyTheMostRecentFrames) {
  FrameTimes times;
  for (std::size_t i = 0; i < FrameTimes::kept; ++i) times.add(100);
  for (std::size_t i = 0; i < FrameTimes::kept; ++i) times.add(1);
  FrameTimeSummary summary = times.summary();
  EXPECT_EQ(summary.count, FrameTimes::kept);
  // A worst of 1 shows that every one of the 100s was pushed out.
  EXPECT_DOUBLE_EQ(summary.worst, 1);
}

}  // namespace
}  // namespace nook
