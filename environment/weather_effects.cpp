/*
 * Gathers a room's leaf emitters and steps its three outdoor simulations together. The season sets
 * leaf fall and foliage density, while the weather and the wind, each set through its own setter,
 * feed every tick.
 */
#include "environment/weather_effects.h"

#include <utility>

#include "content/geometry.h"

namespace nook {

std::vector<LeafEmitter> roomLeafEmitters(const RoomDefinition& room,
                                          const std::vector<ObjectDefinition>* worldObjects) {
  // The room's own objects are already in room axes, so they take the identity transform; the
  // world's objects are mapped through the room's facing and origin.
  std::vector<LeafEmitter> emitters = foliageEmitters(room.objects, glm::dmat4(1.0));
  if (worldObjects) {
    std::vector<LeafEmitter> street = foliageEmitters(*worldObjects, worldToRoom(room.facing, room.origin));
    emitters.insert(emitters.end(), street.begin(), street.end());
  }
  return emitters;
}

WeatherEffects::WeatherEffects(std::vector<LeafEmitter> emitters) : leaves_(std::move(emitters)) {}

void WeatherEffects::setSeason(const SeasonDefinition* season) {
  // Without a season, leaf fall is 0 and density 1, the same as the field defaults.
  falling_ = season ? season->falling : 0;
  density_ = season ? season->density : 1;
}

void WeatherEffects::tick(double dt, const UniformDraw& random) {
  leaves_.step(falling_, wind_, dt, random);
  precipitation_.step(weather_.precip, weather_.intensity, wind_, dt, random);
  drift_.step(wind_, dt);
}

void WeatherEffects::clear() {
  leaves_.clear();
  precipitation_.clear();
  drift_.clear();
}

}  // namespace nook
