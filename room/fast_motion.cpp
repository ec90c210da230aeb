#include "room/fast_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nook {

bool movesFast(const MotionSample& before, const MotionSample& after, std::optional<StepType> catStep) {
  if (catStep == StepType::jump || catStep == StepType::spin) return true;
  // Any step of the eye shifts near things by pixels: walking is never calm.
  if (before.pose.eye != after.pose.eye || before.pose.height != after.pose.height) return true;
  const double yaw = std::remainder(after.pose.yaw - before.pose.yaw, 2 * std::numbers::pi);
  const double pitch = after.pose.pitch - before.pose.pitch;
  const double pixels = std::hypot(yaw, pitch) * std::max(before.focal, after.focal);
  // Two draws at one instant (a draw on demand right after a frame) compare as a frame apart.
  const double seconds = std::max(after.atMs - before.atMs, 1000.0 / 60.0) / 1000;
  return pixels / seconds > calmTurnPixelsPerSecond || before.focal != after.focal;
}

}  // namespace nook
