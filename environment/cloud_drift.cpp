/*
 * Maps cloud names to layers and moves each layer's noise offset with the wind, one step per
 * frame, wrapping every offset into its layer's period.
 */
#include "environment/cloud_drift.h"

#include <cmath>

namespace nook {

namespace {

double wrapInto(double x, double period) {
  double r = std::fmod(x, period);
  if (r < 0) r += period;
  // Same guard as for degrees: fmod of a tiny negative number plus period can round to exactly
  // period.
  return r >= period ? 0 : r;
}

}  // namespace

CloudType cloudTypeOf(std::string_view clouds) {
  if (clouds == "stratus") return CloudType::stratus;
  if (clouds == "cirrus") return CloudType::cirrus;
  if (clouds == "storm") return CloudType::storm;
  return CloudType::cumulus;
}

const CloudLayer& cloudLayer(CloudType type) { return cloudLayers[static_cast<std::size_t>(type)]; }

void CloudDrift::step(const glm::dvec3& wind, double dt) {
  for (std::size_t i = 0; i < offsets_.size(); ++i) {
    const CloudLayer& layer = cloudLayers[i];
    const double rate = cloudDriftSpeed * layer.drift * dt;
    offsets_[i].x = wrapInto(offsets_[i].x + wind.x * rate, cloudNoisePeriod * layer.scale);
    // wind.z drives the second offset, and its period is divided by stretch, so cirrus wraps at
    // 256·5000 = 1280000 along x but about 142222 along z.
    offsets_[i].y = wrapInto(offsets_[i].y + wind.z * rate, cloudNoisePeriod * layer.scale / layer.stretch);
  }
}

void CloudDrift::clear() { offsets_ = {}; }

glm::dvec2 CloudDrift::uniformOffset(CloudType type) const {
  const glm::dvec2& o = offset(type);
  return {o.x, -o.y};
}

}  // namespace nook
