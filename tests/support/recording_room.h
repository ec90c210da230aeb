// A room that notes what it is asked and answers as its script says, for the tests of the
// frame loop, the root view and automation. The script outlives the room: the room goes into
// a RoomRuntime, the test keeps reading the script.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "room/room.h"
#include "room/room_assembly.h"

namespace nook::testing {

// Shared by a test and every RecordingRoom built over it. The fields above the second group are
// answers the test sets before the room runs, and the rest are logs the room appends to. Rooms
// hold only a reference to it, so it must outlive them.
struct RoomScript {
  // What the room answers.
  bool withCat = true;
  std::vector<CatEvents> catUpdates;  // the events of each cat update, in turn; then none
  // renderThrows makes render throw after it has logged the call and its inputs. simulateThrows
  // makes each frame step (leaves, writing, closeUp, switches, view, viewer) throw after noting
  // its name, so calls ends with the step that failed.
  bool renderThrows = false;
  bool simulateThrows = false;
  // Left empty, locate and fit answer nullopt and showPictureAgain answers false. Once set, each
  // is called with the room's argument, and its answer is returned as it stands.
  std::function<std::optional<DevicePoint>(const std::string& objectId)> locate;
  std::function<std::optional<CanvasRect>(const CanvasRect& container)> fit;
  std::function<bool(std::span<const render::Viewport> areas)> showPictureAgain;
  // readPixels returns this image on every call, whatever was rendered.
  RgbaImage pixels;

  // What it was asked: the frame's pieces and the controls by name, in order.
  std::vector<std::string> calls;
  std::vector<bool> holds;  // holdDraws, in order
  std::vector<double> catSteps;
  std::vector<RenderInputs> renders;
  std::vector<std::pair<std::string, bool>> lights;
  std::vector<std::pair<std::string, bool>> switches;
  std::vector<std::optional<std::string>> seasons;
  std::vector<WeatherChoice> weathers;
  std::vector<std::optional<Location>> skyPlaces;
  std::vector<view::ViewSettings> optics;
  std::vector<glm::dvec2> looks;  // yaw and pitch, radians
  std::vector<std::string> focuses;
  std::vector<std::uint32_t> catSeeds;
  ClickHandler onClick;  // where the room's double taps would go
  // Only counted, so a test can tell whether a room was disposed once, twice or not at all.
  int disposals = 0;
};

// Implements Room by logging to the script. Setters with arguments go to their own vectors. Calls
// with no dedicated log go into calls by name. Queries answer fixed values, apart from hasCat and
// the scripted functions.
class RecordingRoom final : public Room {
 public:
  explicit RecordingRoom(RoomScript& script) : script_(script) {}

  void onClick(ClickHandler handler) override { script_.onClick = std::move(handler); }
  void setLight(std::string_view id, bool on) override { script_.lights.emplace_back(std::string(id), on); }
  void setSwitch(std::string_view id, bool on) override { script_.switches.emplace_back(std::string(id), on); }
  void setSeason(std::optional<std::string> name) override { script_.seasons.push_back(std::move(name)); }
  void setWeather(const WeatherChoice& weather) override { script_.weathers.push_back(weather); }
  void setWind(double, double) override { note("setWind"); }
  void setSkyPlace(std::optional<Location> place) override { script_.skyPlaces.push_back(std::move(place)); }
  void holdDraws(bool hold) override { script_.holds.push_back(hold); }
  void setOptics(const view::ViewSettings& settings) override { script_.optics.push_back(settings); }
  void focus(const std::string& id) override { script_.focuses.push_back(id); }
  void unfocus() override { note("unfocus"); }
  // Always answers no focus, even after focus was called.
  std::optional<std::string> focused() const override { return std::nullopt; }
  void look(double yaw, double pitch) override { script_.looks.emplace_back(yaw, pitch); }
  void walkTo(glm::dvec2) override { note("walkTo"); }
  void walkHome() override { note("walkHome"); }
  void resetPlace() override { note("resetPlace"); }
  void setEye(glm::dvec2) override { note("setEye"); }
  bool hasCat() const override { return script_.withCat; }
  void request(std::string_view) override {
    requireCat("request");
    note("request");
  }
  void placeCat(std::string_view, std::string_view) override {
    requireCat("placeCat");
    note("placeCat");
  }
  void resetCat(std::uint32_t seed) override {
    requireCat("resetCat");
    script_.catSeeds.push_back(seed);
  }
  CatSnapshot cat() const override {
    requireCat("cat");
    return {};
  }
  RoomReport report(double) const override { return {}; }
  bool atHome() const override { return true; }
  bool movingFast() const override { return false; }

 private:
  // Keeps the order of every named call across the frame steps, cat, render and input.
  void note(const char* call) { script_.calls.push_back(call); }
  // Logs before throwing, so the step that broke still appears in calls.
  void step(const char* name) {
    note(name);
    if (script_.simulateThrows) throw std::runtime_error("the view broke");
  }

  void stepLeaves(double) override { step("leaves"); }
  void clearLeaves() override { note("clearLeaves"); }
  void stepWriting(double) override { step("writing"); }
  void stepCloseUp(double) override { step("closeUp"); }
  void stepSwitches(double) override { step("switches"); }
  void stepView(double) override { step("view"); }
  void stepViewer(double) override { step("viewer"); }
  // Chooses the scripted events by counting catSteps before appending dt, so the n-th update (from
  // zero) gets catUpdates[n] while that entry exists. For example, with two entries, the third
  // update returns default events.
  CatEvents updateCat(double dt) override {
    note("cat");
    CatEvents events;
    if (script_.catSteps.size() < script_.catUpdates.size()) events = script_.catUpdates[script_.catSteps.size()];
    script_.catSteps.push_back(dt);
    return events;
  }
  void render(const RenderInputs& inputs) override {
    note("render");
    script_.renders.push_back(inputs);
    if (script_.renderThrows) throw std::runtime_error("the renderer broke");
  }
  std::optional<DevicePoint> locate(const std::string& objectId) override {
    return script_.locate ? script_.locate(objectId) : std::nullopt;
  }
  RgbaImage readPixels() override { return script_.pixels; }
  // Without a function this returns false, and the short-circuit keeps the empty std::function
  // from being called.
  bool showPictureAgain(std::span<const render::Viewport> areas) override {
    return script_.showPictureAgain && script_.showPictureAgain(areas);
  }
  void input(const platform::Event&) override { note("input"); }
  std::optional<CanvasRect> fit(const CanvasRect& container) override {
    return script_.fit ? script_.fit(container) : std::nullopt;
  }
  // Only counts; the room keeps logging to the script afterwards.
  void dispose() override { ++script_.disposals; }

  // A reference, so the room neither owns the script nor keeps its own copy.
  RoomScript& script_;
};

// Builds a recording room over the same script for every room asked for, noting the ids.
class RecordingRoomBuilder final : public RoomBuilder {
 public:
  explicit RecordingRoomBuilder(RoomScript& script) : script_(script) {}
  // Orders that were built, in build order; refused ones are never added.
  std::vector<RoomOrder> built;
  // Ids that are no room of the content.
  std::vector<std::string> missing;

  // Gives only the room ids of built, in the same order, for comparing with a plain list.
  std::vector<std::string> builtIds() const {
    std::vector<std::string> ids;
    for (const RoomOrder& order : built) ids.push_back(order.roomId);
    return ids;
  }

  // Checks missing before recording, so a refused order leaves built unchanged. Every room
  // returned shares script_, so the logs of several rooms mix in one script.
  std::unique_ptr<Room> build(RoomOrder order) override {
    for (const std::string& id : missing)
      if (id == order.roomId) throw std::runtime_error("room " + id + " is missing");
    built.push_back(std::move(order));
    return std::make_unique<RecordingRoom>(script_);
  }

 private:
  RoomScript& script_;
};

}  // namespace nook::testing
