/*
 * Builds the pinhole projection of the rendered picture from the design size, the render size and
 * the view angle, and projects room points through a pose into normalised device coordinates.
 */
#include "view/projection.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"

namespace nook::view {

Projection makeProjection(const ProjectionInput& in) {
  Projection p;
  p.size = in.renderSize;
  // The focal length depends on the design width alone. For example, 160 wide at 60° gives 160 /
  // (2·tan 30°) ≈ 138.6 px, whatever the render width.
  p.focal = in.designSize.x / (2 * std::tan(radians(in.angleDegrees) / 2));
  const double w = in.renderSize.x, h = in.renderSize.y;
  if (in.centred) {
    p.principal = {w / 2, h / 2};
  } else {
    // Extra width is split evenly on both sides. Extra rows put 35 % above the design: for
    // example, h = 180 gives 36 extra rows and principal y = center.y + 12.6. A shorter picture
    // loses rows evenly from top and bottom.
    const double extraRows = h - in.designSize.y;
    p.principal = {in.center.x + (w - in.designSize.x) / 2,
                   in.center.y + std::max(0.0, extraRows) * extraRowsAbove + std::min(0.0, extraRows) / 2};
  }
  const double n = nearPlane;
  // The pixel extents on each side of the principal point, scaled by nearPlane / focal, give the
  // frustum edges at the near plane.
  p.left = -p.principal.x / p.focal * n;
  p.right = (w - p.principal.x) / p.focal * n;
  p.top = p.principal.y / p.focal * n;
  p.bottom = -(h - p.principal.y) / p.focal * n;
  return p;
}

std::optional<glm::dvec2> projectPoint(const Projection& projection, const ViewPose& pose, const glm::dvec3& point) {
  const glm::dvec3 rel = point - cameraPosition(pose);
  const glm::dvec3 dir = viewDirection(pose.yaw, pose.pitch);
  const double depth = rel.x * dir.x + rel.y * dir.y + rel.z * dir.z;
  if (depth <= 1e-9) return std::nullopt;
  const glm::dvec3 right = viewRight(pose.yaw);
  const glm::dvec3 up = viewUp(pose.yaw, pose.pitch);
  const double sx = rel.x * right.x + rel.y * right.y + rel.z * right.z;
  const double sy = rel.x * up.x + rel.y * up.y + rel.z * up.z;
  const double px = projection.principal.x + projection.focal * sx / depth;
  // Pixel y grows downward while sy points up the screen, hence the minus; the last step maps
  // pixels to −1..1 with y flipped back up.
  const double py = projection.principal.y - projection.focal * sy / depth;
  return glm::dvec2{px / projection.size.x * 2 - 1, 1 - py / projection.size.y * 2};
}

}  // namespace nook::view
