// The room's picture: the renderer over the room's meshes and every call the room makes into
// it. The room's pieces (environment, switches, viewer, cat) tell it what changed in plain
// records; it draws the frame into the window's picture rectangle or off screen, answers where
// things are on screen and reads the picture back. Device points are x and y in -1..1, y up.
// Needs the surface's GL context current from construction to destruction.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "cat/cat_model.h"
#include "content/cat_tuning.h"
#include "content/room_definition.h"
#include "environment/environment.h"
#include "environment/weather_effects.h"
#include "platform/platform.h"
#include "render/renderer.h"
#include "render/screen_record.h"
#include "room/picture_records.h"
#include "view/projection.h"
#include "view/switch_turns.h"
#include "view/view_pose.h"
#include "view/viewer_shadow.h"
#include "view/writing.h"

namespace nook {

struct LoadedContent;

// The picture's own size for a container, and the size it is shown at in it.
struct PictureFit {
  glm::dvec2 size{0};   // picture pixels
  glm::dvec2 shown{0};  // logical window pixels
};

class RoomScene {
 public:
  // The renderer over the room, with the writing place's pen and sheet hidden until used.
  RoomScene(const LoadedContent& content, const RoomDefinition& room);
  ~RoomScene();
  RoomScene(const RoomScene&) = delete;
  RoomScene& operator=(const RoomScene&) = delete;

  // [SECTION] What changed in the room
  // One environment event; `windClock` is the frame loop's seconds of unpaused time.
  void apply(const EnvironmentEvent& event, const Environment& environment, double windClock);
  void turnSwitch(const view::SwitchTurnState& turn);
  // Shadows follow a switch once it has come to rest, not every step of its swing.
  void redrawShadows();
  // The leaves, drops and cloud drift to draw from now on.
  void showWeatherEffects(const WeatherEffects& effects);
  void setPlayerShadow(const std::optional<view::PlayerShadow>& shadow);
  // The pen and the sheet where the writing animation has them, or hidden.
  void placeWritingProps(const std::optional<view::WritingPose>& pose);
  // The cat's body and its contact shadow; none shows neither.
  void setCat(const CatModel* model, const CatTuning::Shadow& shadow);
  void setCamera(const view::ViewPose& pose, const view::Projection& projection);

  // [SECTION] Drawing
  // Draws the frame into the window's rectangle `picture` (logical pixels); `screen` records
  // what the surface still holds between frames, or is null.
  void draw(platform::Surface& surface, render::ScreenRecord* screen, const CanvasRect& picture);
  // Draws the frame off screen only, before the picture has a place in the window.
  void drawOffScreen();
  bool showAgain(platform::Surface& surface, const CanvasRect& picture, std::span<const render::Viewport> areas);
  std::optional<PictureFit> fit(double containerWidth, double containerHeight);
  glm::ivec2 size() const;
  RgbaImage pixels();

  // [SECTION] Where things are
  std::optional<DevicePoint> locate(const std::string& objectId);
  std::optional<std::string> pick(glm::dvec2 device);
  std::optional<double> hitDistance(glm::dvec2 device);
  std::optional<double> boxDistance(glm::dvec2 device, const glm::dvec3& min, const glm::dvec3& max);
  // The floor point under a device point, content x and z.
  std::optional<glm::dvec2> floorPoint(glm::dvec2 device);

 private:
  std::unique_ptr<render::Renderer> renderer_;
  render::PropId pen_;
  render::PropId sheet_;
};

}  // namespace nook
