// One open room as the rest of the program sees it: public, what the interface, the sheets, the
// click handler and automation do to it and read of it, as member functions taking plain
// records; private, the pieces one frame runs, which only RoomRuntime calls and orders. Angles
// are radians, eye positions content x and z, times seconds; errors carry their fixed texts.
// The assembled room (room_assembly.h) is the one real room; tests stand in their own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "cat/cat.h"
#include "cat/cat_state.h"
#include "environment/environment.h"
#include "environment/weather_state.h"
#include "platform/platform.h"
#include "render/screen_record.h"
#include "room/picture_records.h"
#include "room/weather_choice.h"
#include "view/viewer.h"

namespace nook {

// What the draw of one frame needs from the frame loop itself.
struct RenderInputs {
  double instantMs = 0;       // the real current instant (season, weather)
  double shownInstantMs = 0;  // the clock override, else the current instant (sky, clocks, windows)
  double windClock = 0;       // seconds of unpaused simulated time
  bool showCat = true;
  // Whether the shown instant is a clock override (one that happens to equal the current
  // instant still is one: it stays put while time goes on).
  bool clockOverridden = false;
};

// Where the viewer looks from and how, radians.
struct ViewReadout {
  double yaw = 0;
  double yawTarget = 0;
  double pitch = 0;
  double pitchTarget = 0;
  double maxPitch = 0;
  glm::dvec2 eye{0};  // content x and z
  double focal = 0;   // the projection's focal length, picture pixels
};

// The room as it stands: what the info card shows (the weather in force, the time stage in
// `env`, the calendar instant moved into a pinned season, the cat) and what inspection reports.
struct RoomReport {
  EnvSnapshot env;
  std::optional<std::string> season;  // the season in force, none without seasons
  WeatherState weather;               // in force, with its wind
  double calendar = 0;                // ms since 1970
  std::optional<CatState> cat;
  std::string catSpot;  // where the cat is in words ("basket", "desk", ...), empty without a cat
  ViewReadout view;
  glm::ivec2 picture{0};  // the picture's size in its own pixels
};

// Called with the id of a double-tapped object.
using ClickHandler = std::function<void(const std::string& target)>;

class Room {
 public:
  virtual ~Room() = default;

  // Where the room's double taps on objects go (the lamp, the switch and the scripts an object
  // belongs to are decided there); none: nowhere.
  virtual void onClick(ClickHandler handler) = 0;

  // [SECTION] Lamps, switches, season, weather. Each draws at once.
  virtual void setLight(std::string_view id, bool on) = 0;
  virtual void setSwitch(std::string_view id, bool on) = 0;
  // A season pin, or none for the calendar's season.
  virtual void setSeason(std::optional<std::string> name) = 0;
  // A custom record is merged over the override in force, field by field.
  virtual void setWeather(const WeatherChoice& weather) = 0;
  // Wind speed and the compass bearing in degrees it comes from, over the weather in force.
  virtual void setWind(double speed, double from) = 0;
  // The place whose sun and moon the window shows, or none for the world's location; the
  // weather and the seasons stay the world's.
  virtual void setSkyPlace(std::optional<Location> place) = 0;
  // While held, the changes that draw at once draw nothing: whoever holds draws when done.
  virtual void holdDraws(bool hold) = 0;

  // [SECTION] The viewer
  virtual void setOptics(const view::ViewSettings& settings) = 0;
  virtual void focus(const std::string& id) = 0;
  virtual void unfocus() = 0;
  virtual std::optional<std::string> focused() const = 0;
  virtual void look(double yaw, double pitch) = 0;
  virtual void walkTo(glm::dvec2 destination) = 0;
  virtual void walkHome() = 0;
  // Back to the start place without walking.
  virtual void resetPlace() = 0;
  // Draws at once.
  virtual void setEye(glm::dvec2 eye) = 0;

  // [SECTION] The cat. In a room without one each of these throws
  // "<name> is not available in this room".
  virtual bool hasCat() const = 0;
  // A routine by name for the next update; names that are no routine are ignored.
  virtual void request(std::string_view routine) = 0;
  // Straight into an act at a place; draws at once.
  virtual void placeCat(std::string_view place, std::string_view act) = 0;
  // A new cat from this seed; draws at once.
  virtual void resetCat(std::uint32_t seed) = 0;
  virtual CatSnapshot cat() const = 0;
  // Throws the cat operations' text for `operation` when the room has no cat.
  void requireCat(std::string_view operation) const {
    if (!hasCat()) throw std::runtime_error(std::string(operation) + " is not available in this room");
  }

  // [SECTION] Read-outs
  // The calendar is taken for the real instant `realMs`.
  virtual RoomReport report(double realMs) const = 0;
  // Whether the viewer rested at home in the last drawn frame (the home button's state).
  virtual bool atHome() const = 0;
  // Whether the last drawn frame moved fast (room/fast_motion.h): the frame loop keeps its full
  // rate then.
  virtual bool movingFast() const = 0;

 private:
  friend class RoomRuntime;

  // [SECTION] The frame loop's pieces. Simulation runs in this order each frame with the
  // frame's dt in seconds; the frame loop decides when, never what.
  virtual void stepLeaves(double dt) = 0;  // falling leaves; not run while paused
  virtual void clearLeaves() = 0;          // pausing removes every falling leaf
  virtual void stepWriting(double dt) = 0;
  virtual void stepCloseUp(double dt) = 0;
  virtual void stepSwitches(double dt) = 0;
  virtual void stepView(double dt) = 0;
  virtual void stepViewer(double dt) = 0;
  // One cat update; run only in a room with a cat, not while paused. The frame loop puts the
  // events on the bus as signals.
  virtual CatEvents updateCat(double dt) = 0;
  // The whole render of one frame: home state, floor shadow, season, sky, weather, wind, clock
  // faces, view and the draw itself.
  virtual void render(const RenderInputs& inputs) = 0;
  // Where an object is on screen, or none when it is not visible.
  virtual std::optional<DevicePoint> locate(const std::string& objectId) = 0;
  // The canvas content after the last render.
  virtual RgbaImage readPixels() = 0;
  // Shows the picture as last shown again in these rectangles of the screen (GL pixels), under
  // the interface's paint that is to be replaced; false when it cannot.
  virtual bool showPictureAgain(std::span<const render::Viewport> areas) = 0;
  // Input on the canvas (pointer, wheel, keys).
  virtual void input(const platform::Event& event) = 0;
  // A new container for the picture; answers the rectangle the picture fills in it, or none
  // when nothing could be fitted.
  virtual std::optional<CanvasRect> fit(const CanvasRect& container) = 0;
  // Releases the renderer, timers and listeners of the pieces; called once.
  virtual void dispose() = 0;
};

}  // namespace nook
