// What an open room is made of, as seen by its frame loop. Each subsystem that owns a piece
// (the renderer, the camera and view controls, walking and seats, the environment, the cat)
// fills in its members when the room is built; a member left empty is simply not part of this
// room (a room without the cat has no `updateCat`). The frame loop only decides when and in
// which order the pieces run; it never looks inside them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cat/cat_state.h"
#include "core/json.h"
#include "core/signal_bus.h"
#include "environment/weather_state.h"
#include "platform/platform.h"
#include "render/screen_record.h"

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

// A point in normalised device coordinates, x and y in -1..1, y up.
struct DevicePoint {
  double x = 0;
  double y = 0;
};

// A point in the window, logical pixels.
struct ScreenPoint {
  double x = 0;
  double y = 0;
};

// A rectangle in the window, logical pixels.
struct CanvasRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel, straight alpha
};

// A room operation reached by name from the automation interface (focus, walkTo, setLight,
// placeCat, ...): JSON arguments in, JSON value out; errors are thrown with their fixed texts.
using RoomOperation = std::function<Json(const Json& args)>;

// What the info card shows of a running room: the weather in force, the time stage, the
// calendar instant (moved into a pinned season) and the cat.
struct RoomReport {
  WeatherState weather;
  std::string stage;
  double calendar = 0;
  std::optional<CatState> cat;
};

struct RoomParts {
  // Simulation, run in this order each frame with the frame's dt in seconds.
  std::function<void(double dt)> advanceLeaves;  // falling leaves; skipped while paused
  std::function<void()> clearLeaves;             // pausing removes every falling leaf
  std::function<void(double dt)> advanceWriting;
  std::function<void(double dt)> advanceCloseUp;
  std::function<void(double dt)> advanceSwitches;
  std::function<void(double dt)> advanceView;
  std::function<void(double dt)> advanceViewer;
  // One cat update of dt seconds; answers the signals it produced, in order. The frame loop
  // puts them on the bus. Present only in the cat's room; skipped while paused.
  std::function<std::vector<Signal>(double dt)> updateCat;

  // The whole render of one frame: home state, floor shadow, season, sky, weather, wind, clock
  // faces, view and the draw itself.
  std::function<void(const RenderInputs&)> render;
  // Where an object is on screen, or none when it is not visible.
  std::function<std::optional<DevicePoint>(const std::string& objectId)> locate;
  // The canvas content after the last render.
  std::function<RgbaImage()> readPixels;
  // Shows the picture as last shown again in these rectangles of the screen (GL pixels), under
  // the interface's paint that is to be replaced; false when it cannot.
  std::function<bool(std::span<const render::Viewport>)> showPictureAgain;
  // Input on the canvas (pointer, wheel, keys) and a new container for the picture; `fit`
  // answers the rectangle the picture fills in it, or none when nothing could be fitted.
  std::function<void(const platform::Event&)> input;
  std::function<std::optional<CanvasRect>(const CanvasRect& container)> fit;
  // Adds the room's fields to the automation snapshot (yaw, eye, env, season, cat, ...).
  std::function<void(Json& state)> describe;
  // The room as the interface shows it; the calendar is taken for the real instant.
  std::function<RoomReport(double realMs)> report;
  // Whether the viewer rested at home in the last drawn frame (the home button's state).
  std::function<bool()> atHome;
  // Named operations of the other subsystems, callable through automation.
  std::map<std::string, RoomOperation> operations;
  // Releases the renderer, timers and listeners of the pieces.
  std::function<void()> dispose;
};

}  // namespace nook
