// The four cloud layers of the sky and their drift with the wind. Every layer keeps its own
// offset; offsets wrap exactly at the noise period of their layer (256 lattice cells of `scale`
// units, fewer along a stretched axis), so the drifting pattern never jumps.
#pragma once

#include <array>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace nook {

enum class CloudType { cumulus, stratus, cirrus, storm };

struct CloudLayer {
  double height;   // height of the layer the view ray is projected on
  double scale;    // units per noise lattice cell
  double stretch;  // how much the cells are squeezed along z
  double drift;    // share of the shared drift speed
};

inline constexpr std::array<CloudLayer, 4> cloudLayers = {{
    {3500, 900, 1, 1},
    {1800, 2600, 1, 1},
    {9000, 5000, 9, 0.5},
    {2200, 1500, 1, 1},
}};

inline constexpr double cloudDriftSpeed = 40;  // offset units per second per unit of wind
inline constexpr double cloudNoisePeriod = 256;

// uCloudType: 0 cumulus, 1 stratus, 2 cirrus, 3 storm; an unknown name counts as cumulus.
CloudType cloudTypeOf(std::string_view clouds);
const CloudLayer& cloudLayer(CloudType type);

class CloudDrift {
 public:
  // One unpaused frame: every layer moves with the wind (room axes) for dt seconds.
  void step(const glm::dvec3& wind, double dt);
  // Back to no offset (the scene was paused).
  void clear();
  // The layer's offset (ox, oz) in room units.
  const glm::dvec2& offset(CloudType type) const { return offsets_[static_cast<std::size_t>(type)]; }
  // uCloudOffset for the sky: (ox, -oz), the z flip of render axes.
  glm::dvec2 uniformOffset(CloudType type) const;

 private:
  std::array<glm::dvec2, 4> offsets_{};
};

}  // namespace nook
