// The moving parts of the weather outside: cloud drift, rain or snow and falling leaves, fed by
// the season, the weather and the wind. The room owns them with its other simulations: `tick`
// advances them on every unpaused frame, `clear` empties them when the scene is paused. The
// renderer only draws the plain records it reads back after each step.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "content/room_definition.h"
#include "content/world_definition.h"
#include "environment/cloud_drift.h"
#include "environment/falling_leaves.h"
#include "environment/precipitation.h"
#include "environment/weather_state.h"

namespace nook {

// The leaf emitters of a room: its own foliage, then the street's (the world's objects placed by
// the room's facing and origin; `worldObjects` may be null).
std::vector<LeafEmitter> roomLeafEmitters(const RoomDefinition& room,
                                          const std::vector<ObjectDefinition>* worldObjects);

class WeatherEffects {
 public:
  // Emitters are fixed for the room's lifetime.
  explicit WeatherEffects(std::vector<LeafEmitter> emitters);

  // The season in force, or null: no leaf fall and full foliage.
  void setSeason(const SeasonDefinition* season);
  void setWeather(const WeatherState& weather) { weather_ = weather; }
  // The wind vector in room axes.
  void setWind(const glm::dvec3& wind) { wind_ = wind; }

  void tick(double dt, const UniformDraw& random);
  void clear();

  double falling() const { return falling_; }
  double density() const { return density_; }
  const WeatherState& weather() const { return weather_; }
  const CloudDrift& drift() const { return drift_; }
  const Precipitation& precipitation() const { return precipitation_; }
  const FallingLeaves& leaves() const { return leaves_; }

 private:
  double falling_ = 0;
  double density_ = 1;
  WeatherState weather_ = defaultWeather();
  glm::dvec3 wind_{0};
  CloudDrift drift_;
  Precipitation precipitation_;
  FallingLeaves leaves_;
};

}  // namespace nook
