/*
 * Steps the rain and snow particles. Each frame it maps the precip name to a kind, discards every
 * drop when the kind changes, and holds the drop count at the intensity's target. It then moves
 * each drop by fall speed, wind drift and sway, sending any drop that leaves the widened box back
 * to the top.
 */
#include "environment/precipitation.h"

#include <cmath>

#include "core/numbers.h"

namespace nook {

namespace {

constexpr double swayRate = 0.05;

// Drops added when the target grows are scattered over the box's whole height; `atTop` is used for
// the drops that restart.
Drop anywhere(const UniformDraw& random) {
  Drop drop;
  drop.position.x = lerp(dropMinX, dropMaxX, random());
  drop.position.y = lerp(dropTop, dropBottom, random());
  drop.position.z = lerp(dropMinZ, dropMaxZ, random());
  drop.phase = tau * random();
  return drop;
}

Drop atTop(const UniformDraw& random) {
  Drop drop;
  drop.position.x = lerp(dropMinX, dropMaxX, random());
  drop.position.y = dropTop;
  drop.position.z = lerp(dropMinZ, dropMaxZ, random());
  drop.phase = tau * random();
  return drop;
}

bool outside(const glm::dvec3& p) {
  // The near side (min z) has no margin, so a drop blown back toward the glass restarts at once.
  return p.y > dropBottom || p.x < dropMinX - dropMargin || p.x > dropMaxX + dropMargin || p.z < dropMinZ ||
         p.z > dropMaxZ + dropMargin;
}

}  // namespace

PrecipitationKind precipitationKindOf(std::string_view precip) {
  // Any other name, "none" included, maps to no precipitation.
  if (precip == "rain") return PrecipitationKind::rain;
  if (precip == "snow") return PrecipitationKind::snow;
  return PrecipitationKind::none;
}

const PrecipitationLook& precipitationLook(PrecipitationKind kind) {
  switch (kind) {
    case PrecipitationKind::rain: return rainLook;
    case PrecipitationKind::snow: return snowLook;
    case PrecipitationKind::none: break;
  }
  return noLook;
}

int precipitationTarget(PrecipitationKind kind, double intensity) {
  if (kind == PrecipitationKind::none) return 0;
  return static_cast<int>(roundHalfUp(precipitationLook(kind).count * clamp01(intensity)));
}

double rainTilt(const glm::dvec3& wind) { return std::atan2(wind.x * rainLook.drift, rainLook.fall); }

// Rain has the largest count, and the clamped target never exceeds its kind's count, so this
// reservation covers every frame.
Precipitation::Precipitation() { drops_.reserve(static_cast<std::size_t>(rainLook.count)); }

void Precipitation::step(std::string_view precip, double intensity, const glm::dvec3& wind, double dt,
                         const UniformDraw& random) {
  const PrecipitationKind kind = precipitationKindOf(precip);
  // Clearing on a change of kind means no drop of the old kind carries over into the new look.
  if (kind != kind_) {
    drops_.clear();
    kind_ = kind;
  }
  const std::size_t target = static_cast<std::size_t>(precipitationTarget(kind, intensity));
  if (drops_.size() > target) drops_.resize(target);
  while (drops_.size() < target) drops_.push_back(anywhere(random));

  const PrecipitationLook& look = precipitationLook(kind);
  for (Drop& drop : drops_) {
    // Sway follows height, so a drop weaves as it falls; rain's sway amplitude is zero.
    const double sway = std::sin(swayRate * drop.position.y + drop.phase) * look.sway;
    drop.position.x += (wind.x * look.drift + sway) * dt;
    // Room y points down, so a positive fall moves the drop downward.
    drop.position.y += look.fall * dt;
    drop.position.z += wind.z * look.drift * dt;
    if (outside(drop.position)) drop = atTop(random);
  }
}

}  // namespace nook
