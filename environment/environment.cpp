/*
 * Holds the environment's state and turns each change or time step into a list of events for the
 * caller to apply. Every setter stores its input, then runs updateInto. updateInto recomputes
 * season, sky stage, weather, wind and clock, and appends events in that order. SeasonApplied,
 * WeatherApplied and stage EnvChanged events appear only when something moved or a flag was reset.
 * SkyChanged, WindChanged and ClockTicked appear on every update.
 */
#include "environment/environment.h"

#include <utility>

#include "environment/live_weather.h"
#include "environment/seasons.h"
#include "environment/time_stage.h"

namespace nook {

namespace {

// A linear search keeps the toggles in insertion order; an unknown id is appended at the end.
void setToggle(OrderedMap<bool>& toggles, std::string_view id, bool on) {
  for (auto& [key, value] : toggles) {
    if (key == id) {
      value = on;
      return;
    }
  }
  toggles.emplace_back(std::string(id), on);
}

std::span<const SeasonDefinition> seasonsOf(const WorldDefinition* world) {
  if (!world) return {};
  return world->seasons;
}

}  // namespace

Environment::Environment(const WorldDefinition* world, double facing, EnvSnapshot initial)
    : world_(world), facing_(facing), location_(world ? world->location : fallbackLocation()) {
  state_.env = std::move(initial);
}

// The first EnvChanged carries the initial snapshot before any stage correction, so listeners get
// it even when the stage does not change.
EnvironmentEvents Environment::start(double real) {
  EnvironmentEvents events;
  events.emplace_back(EnvChanged{state_.env});
  updateInto(real, events);
  return events;
}

EnvironmentEvents Environment::update(double real) {
  EnvironmentEvents events;
  updateInto(real, events);
  return events;
}

const SeasonDefinition* Environment::seasonInForce(double real) const {
  if (seasonPin_) return findSeason(seasonsOf(world_), *seasonPin_);
  return seasonAt(real, location_.latitude, seasonsOf(world_));
}

void Environment::updateInto(double real, EnvironmentEvents& events) {
  const double clock = state_.clock.value_or(real);

  // Season and weather follow the real instant; only the sky and the clocks follow the override.
  const SeasonDefinition* season = seasonInForce(real);
  std::optional<std::string> seasonName;
  if (season) seasonName = season->name;
  // The flag forces one SeasonApplied on the first update and after setSeason, even when the name
  // is unchanged.
  if (!seasonApplied_ || seasonName != state_.season) {
    seasonApplied_ = true;
    state_.season = seasonName;
    events.emplace_back(SeasonApplied{season, seasonName});
  }

  SkyState skyNow = sky(clock, skyLocation(), facing_);
  const bool stageChanged = skyNow.stage != state_.env.time;
  if (stageChanged) state_.env.time = skyNow.stage;
  state_.sky = skyNow;
  events.emplace_back(SkyChanged{std::move(skyNow)});
  if (stageChanged) events.emplace_back(EnvChanged{state_.env});

  // Weather reads calendar(real), so a pinned season drives it with that season's calendar instant
  // rather than the clock override.
  const WeatherState base =
      world_ ? liveWeather(calendar(real), world_->climate, world_->weather.presets, location_) : defaultWeather();
  state_.weather = override_ ? applyOverride(base, *override_) : base;
  if (!weatherApplied_ || weatherMoved(lastApplied_, state_.weather)) {
    weatherApplied_ = true;
    lastApplied_ = state_.weather;
    events.emplace_back(WeatherApplied{state_.weather});
  }
  state_.wind = windVector(state_.weather.wind, facing_);
  events.emplace_back(WindChanged{state_.wind});

  events.emplace_back(ClockTicked{clock, solarHour(clock, skyLocation())});
}

EnvironmentEvents Environment::setClock(std::optional<double> instant, double real) {
  // nullopt drops the override, and the sky follows the real instant again.
  state_.clock = instant;
  return update(real);
}

EnvironmentEvents Environment::setLight(std::string_view id, bool on, double real) {
  setToggle(state_.env.lights, id, on);
  EnvironmentEvents events;
  events.emplace_back(EnvChanged{state_.env});
  updateInto(real, events);
  return events;
}

EnvironmentEvents Environment::setSwitch(std::string_view id, bool on, double real) {
  // Unlike lights, switches is optional and is created on first use.
  if (!state_.env.switches) state_.env.switches.emplace();
  setToggle(*state_.env.switches, id, on);
  EnvironmentEvents events;
  events.emplace_back(EnvChanged{state_.env});
  updateInto(real, events);
  return events;
}

EnvironmentEvents Environment::setSeason(std::optional<std::string> name, double real) {
  seasonPin_ = std::move(name);
  seasonApplied_ = false;
  return update(real);
}

std::optional<std::string> Environment::season(double real) const {
  const SeasonDefinition* season = seasonInForce(real);
  if (!season) return std::nullopt;
  return season->name;
}

double Environment::calendar(double real) const {
  if (!seasonPin_) return real;
  return seasonCalendar(real, location_.latitude, seasonsOf(world_), *seasonPin_);
}

EnvironmentEvents Environment::setSkyLocation(std::optional<Location> place, double real) {
  skyLocation_ = std::move(place);
  return update(real);
}

EnvironmentEvents Environment::setWeather(std::optional<WeatherOverride> weather, double real) {
  // nullopt drops the whole override; otherwise the input is merged with mergeOverride onto the
  // override already held, starting from an empty one.
  if (!weather)
    override_.reset();
  else
    override_ = mergeOverride(override_.value_or(WeatherOverride{}), *weather);
  weatherApplied_ = false;
  return update(real);
}

EnvironmentEvents Environment::setWind(double speed, double from, double real) {
  WeatherOverride wind;
  wind.windSpeed = speed;
  wind.windFrom = from;
  // Only wind fields are set here, and weatherApplied_ is left as is, so WeatherApplied follows
  // only when weatherMoved reports a change.
  override_ = mergeOverride(override_.value_or(WeatherOverride{}), wind);
  return update(real);
}

}  // namespace nook
