// Which motion between two drawn frames keeps the frame loop at its full rate.
#include "room/fast_motion.h"

#include <numbers>

#include <gtest/gtest.h>

namespace nook {
namespace {

constexpr double focal = 120;  // picture pixels
constexpr double frameMs = 1000.0 / 60.0;

// Builds a sample at time ms with the given pose at the fixed focal length, so a case's before and
// after differ only in what it sets.
MotionSample at(double ms, double yaw = 0, double pitch = 0, glm::dvec2 eye = {0, 0}, double height = 0) {
  return MotionSample{view::ViewPose{eye, height, yaw, pitch}, focal, ms};
}

TEST(FastMotion, TellsFastFromCalm) {
  // Radians turned in one frame that shift the picture's middle by `pixels` picture pixels.
  const auto turn = [](double pixels) { return pixels / focal; };
  struct Case {
    MotionSample before;
    MotionSample after;
    std::optional<StepType> cat;
    bool fast;
    const char* what;
  };
  // The one-second cases test rate rather than distance: two pixels in 1000 ms is calm and ten is
  // fast, while one pixel in a sixtieth of a second, sixty pixels a second, is fast.
  const Case cases[] = {
      {at(0), at(frameMs), std::nullopt, false, "nothing moves"},
      {at(0), at(frameMs), StepType::walk, false, "the cat pads about"},
      {at(0), at(frameMs), StepType::act, false, "the cat sleeps"},
      {at(0), at(frameMs), StepType::jump, true, "the cat leaps"},
      {at(0), at(frameMs), StepType::spin, true, "the cat spins round"},
      {at(0), at(frameMs, 0, 0, {0, 0.01}), std::nullopt, true, "the viewer walks"},
      {at(0), at(frameMs, 0, 0, {0, 0}, 0.2), std::nullopt, true, "the viewer sits down"},
      {at(0), at(frameMs, turn(1)), std::nullopt, true, "a drag turns a pixel a frame"},
      {at(0), at(frameMs, 0, turn(-1)), std::nullopt, true, "looking down"},
      {at(0), at(1000, turn(2)), std::nullopt, false, "settling by two pixels a second"},
      {at(0), at(1000, turn(10)), std::nullopt, true, "ten pixels a second"},
      {at(0, std::numbers::pi - turn(0.01)), at(frameMs, -std::numbers::pi + turn(0.01)), std::nullopt, false,
       "a tiny turn across the half circle"},
      {at(5), at(5, turn(1)), std::nullopt, true, "two draws at one instant"},
      {at(0), MotionSample{view::ViewPose{}, focal * 1.1, frameMs}, std::nullopt, true, "a zoom"},
  };
  // In the half-circle case yaw goes from just under pi to just over minus pi, a raw difference of
  // nearly 2 pi, yet the real turn is 0.02/120 radian and must read as calm; a turn with no time
  // between the two draws must read as fast.
  for (const Case& c : cases) EXPECT_EQ(movesFast(c.before, c.after, c.cat), c.fast) << c.what;
}

}  // namespace
}  // namespace nook
