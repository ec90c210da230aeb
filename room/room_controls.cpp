// What the interface, the click handler and automation change in the room: lamps and
// switches, season, weather and wind, the viewer, and the cat. A change the viewer does not
// animate is drawn at once.
#include <stdexcept>

#include "cat/random_source.h"
#include "room/assembled_room.h"

namespace nook {

// [SECTION] Lamps, switches, season, weather

void AssembledRoom::setLight(std::string_view id, bool on) {
  apply(environment_->setLight(id, on, instant()));
  drawNow();
}

void AssembledRoom::setSwitch(std::string_view id, bool on) {
  view::aimSwitch(turns_, std::string(id), on);
  apply(environment_->setSwitch(id, on, instant()));
  drawNow();
}

void AssembledRoom::setSeason(std::optional<std::string> name) {
  apply(environment_->setSeason(std::move(name), instant()));
  drawNow();
}

void AssembledRoom::setWeather(const WeatherChoice& weather) {
  apply(environment_->setWeather(weatherOverrideFor(weather, world_), instant()));
  drawNow();
}

void AssembledRoom::setWind(double speed, double from) {
  apply(environment_->setWind(speed, from, instant()));
  drawNow();
}

void AssembledRoom::setSkyPlace(std::optional<Location> place) {
  apply(environment_->setSkyLocation(std::move(place), instant()));
  drawNow();
}

// [SECTION] The viewer

void AssembledRoom::setOptics(const view::ViewSettings& settings) { viewer_->setOptics(settings); }

void AssembledRoom::focus(const std::string& id) { viewer_->focus(id); }

void AssembledRoom::unfocus() { viewer_->unfocus(); }

std::optional<std::string> AssembledRoom::focused() const { return viewer_->focused(); }

void AssembledRoom::look(double yaw, double pitch) { viewer_->look(yaw, pitch); }

void AssembledRoom::walkTo(glm::dvec2 destination) { viewer_->walkTo(destination); }

void AssembledRoom::walkHome() { viewer_->walkHome(); }

void AssembledRoom::resetPlace() { viewer_->resetPlace(); }

void AssembledRoom::setEye(glm::dvec2 eye) {
  viewer_->setEye(eye);
  drawNow();
}

// [SECTION] The cat

void AssembledRoom::request(std::string_view routine) {
  requireCat("request");
  cat_->request(routine);
}

void AssembledRoom::placeCat(std::string_view place, std::string_view act) {
  requireCat("placeCat");
  cat_->place(place, act);
  drawNow();
}

void AssembledRoom::resetCat(std::uint32_t seed) {
  requireCat("resetCat");
  newCat(std::make_shared<Mulberry32>(seed));
  drawNow();
}

CatSnapshot AssembledRoom::cat() const {
  requireCat("cat");
  return cat_->snapshot();
}

}  // namespace nook
