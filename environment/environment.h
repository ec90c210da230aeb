// The environment of one running room, held by the room runtime: the time stage with the lamp
// and switch states, the clock override, the season pin and the weather override, and the
// per-frame update that resolves sky, season, weather and wind. It never reads a clock: every
// operation takes the real current instant. Instead of calling the renderer and the signal bus
// it answers the calls to make, in order, as a list of events.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "content/ordered_map.h"
#include "content/world_definition.h"
#include "environment/astronomy.h"
#include "environment/weather_state.h"

namespace nook {

// What the "env" signal carries and the renderer's `setEnv` takes.
struct EnvSnapshot {
  std::string time = "night";                // the time stage
  OrderedMap<bool> lights;                   // light id -> on, in the room's slot order
  std::optional<OrderedMap<bool>> switches;  // absent until a switch state is known

  bool operator==(const EnvSnapshot&) const = default;
};

struct EnvironmentState {
  EnvSnapshot env;
  std::optional<SkyState> sky;        // none before the first sky computation
  std::optional<std::string> season;  // the name of the season last applied
  WeatherState weather = defaultWeather();
  glm::dvec3 wind{0};           // room axes, toward where the wind blows, times speed
  std::optional<double> clock;  // the clock override; none is the real instant
};

// Renderer `setSky`.
struct SkyChanged {
  SkyState sky;
};
// Renderer `setEnv`, then the "env" signal with the same three fields.
struct EnvChanged {
  EnvSnapshot env;
};
// Renderer `setSeason` (null: no season, full foliage), then the "season" signal with `name`.
struct SeasonApplied {
  const SeasonDefinition* season = nullptr;
  std::optional<std::string> name;
};
// Renderer `setWeather`, then the "weather" signal with `precip` and `clouds`.
struct WeatherApplied {
  WeatherState weather;
};
// Renderer `setWind`, every update; the runtime adds its animation time.
struct WindChanged {
  glm::dvec3 vector{0};
};
// Renderer `tickClock`: wall clocks and lit windows.
struct ClockTicked {
  double instant = 0;
  double solarHour = 0;
};

using EnvironmentEvent = std::variant<SkyChanged, EnvChanged, SeasonApplied, WeatherApplied, WindChanged, ClockTicked>;
using EnvironmentEvents = std::vector<EnvironmentEvent>;

class Environment {
 public:
  // `world` may be null (a bundle without a world): the fallback location, the default weather
  // and no seasons. The world must outlive the environment.
  Environment(const WorldDefinition* world, double facing, EnvSnapshot initial);

  // The room's start: the environment applied once, then the first update.
  EnvironmentEvents start(double real);
  // The per-frame update: season, sky, weather, wind, clock, in that order.
  EnvironmentEvents update(double real);

  EnvironmentEvents setClock(std::optional<double> instant, double real);
  double now(double real) const { return state_.clock.value_or(real); }
  const std::string& stage() const { return state_.env.time; }
  const EnvSnapshot& env() const { return state_.env; }
  EnvironmentEvents setLight(std::string_view id, bool on, double real);
  EnvironmentEvents setSwitch(std::string_view id, bool on, double real);

  // None unpins (the season follows the calendar).
  EnvironmentEvents setSeason(std::optional<std::string> name, double real);
  // The season in force at `real`.
  std::optional<std::string> season(double real) const;
  // The date the info card shows: the real instant moved into the pinned season.
  double calendar(double real) const;

  // Where the sun and the moon are seen from (and so the stage, the clock's solar hour and the
  // lit windows): a place of the user's own, or none for the world's location. The seasons and
  // the weather keep the world's location, so every copy shows the same weather at one instant.
  EnvironmentEvents setSkyLocation(std::optional<Location> place, double real);
  const Location& skyLocation() const { return skyLocation_ ? *skyLocation_ : location_; }

  // None returns to live weather; a record is merged over the current override field by field.
  EnvironmentEvents setWeather(std::optional<WeatherOverride> weather, double real);
  const WeatherState& weather() const { return state_.weather; }
  EnvironmentEvents setWind(double speed, double from, double real);
  const Wind& wind() const { return state_.weather.wind; }

  const EnvironmentState& state() const { return state_; }
  const Location& location() const { return location_; }
  const std::optional<WeatherOverride>& weatherOverride() const { return override_; }
  const std::optional<std::string>& seasonPin() const { return seasonPin_; }

 private:
  const SeasonDefinition* seasonInForce(double real) const;
  void updateInto(double real, EnvironmentEvents& events);

  const WorldDefinition* world_;
  double facing_;
  Location location_;
  std::optional<Location> skyLocation_;
  EnvironmentState state_;
  std::optional<std::string> seasonPin_;
  bool seasonApplied_ = false;
  std::optional<WeatherOverride> override_;
  WeatherState lastApplied_ = defaultWeather();
  bool weatherApplied_ = false;
};

}  // namespace nook
