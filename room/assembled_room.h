// The real room, tied together from its pieces: the picture (RoomScene), the environment, the
// viewer with its bridge to the picture, the switch turns and, in the cat's room, the cat. The
// pieces report typed events; the room hands them to the picture and, via room_signals, the bus.
// Members by file: assembled_room.cpp (building, the frame's pieces, read-outs), room_controls.cpp
// (what the user and automation change), viewer_bridge.cpp. Only room/ includes this.
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "content/bundle_loader.h"
#include "core/event_loop.h"
#include "core/signal_bus.h"
#include "environment/environment.h"
#include "environment/weather_effects.h"
#include "room/fast_motion.h"
#include "room/room.h"
#include "room/room_assembly.h"
#include "room/room_scene.h"
#include "room/viewer_bridge.h"
#include "view/switch_turns.h"
#include "view/viewer.h"
#include "view/viewer_shadow.h"

namespace nook {

// The program's parts a room works with; every one outlives the room.
struct RoomServices {
  SignalBus& bus;
  EventLoop& loop;             // the tap timer, event times
  platform::Surface& surface;  // the framebuffer the room's picture is shown in
  Clock instant;               // the real wall clock, ms since 1970
  render::ScreenRecord* screen = nullptr;
};

class AssembledRoom final : public Room {
 public:
  // `room` is the order's room in its content. Needs the surface's GL context current.
  AssembledRoom(RoomOrder order, const RoomDefinition& room, RoomServices services);
  ~AssembledRoom() override;

  // [SECTION] Controls (room_controls.cpp)
  void onClick(ClickHandler handler) override { clickHandler_ = std::move(handler); }
  void setLight(std::string_view id, bool on) override;
  void setSwitch(std::string_view id, bool on) override;
  void setSeason(std::optional<std::string> name) override;
  void setWeather(const WeatherChoice& weather) override;
  void setWind(double speed, double from) override;
  void setSkyPlace(std::optional<Location> place) override;
  void setOptics(const view::ViewSettings& settings) override;
  void focus(const std::string& id) override;
  void unfocus() override;
  std::optional<std::string> focused() const override;
  void look(double yaw, double pitch) override;
  void walkTo(glm::dvec2 destination) override;
  void walkHome() override;
  void resetPlace() override;
  void setEye(glm::dvec2 eye) override;
  void holdDraws(bool hold) override { drawsHeld_ = hold; }
  bool hasCat() const override { return cat_ != nullptr; }
  void request(std::string_view routine) override;
  void placeCat(std::string_view place, std::string_view act) override;
  void resetCat(std::uint32_t seed) override;
  CatSnapshot cat() const override;

  // [SECTION] Read-outs
  RoomReport report(double realMs) const override;
  bool atHome() const override { return home_; }
  bool movingFast() const override { return movingFast_; }

 private:
  friend class ViewerBridge;

  // [SECTION] The frame's pieces
  void stepLeaves(double dt) override;
  void clearLeaves() override;
  void stepWriting(double dt) override;
  void stepCloseUp(double dt) override;
  void stepSwitches(double dt) override;
  void stepView(double dt) override;
  void stepViewer(double dt) override;
  CatEvents updateCat(double dt) override;
  void render(const RenderInputs& inputs) override;
  std::optional<DevicePoint> locate(const std::string& objectId) override;
  RgbaImage readPixels() override;
  bool showPictureAgain(std::span<const render::Viewport> areas) override;
  void input(const platform::Event& event) override;
  std::optional<CanvasRect> fit(const CanvasRect& container) override;
  void dispose() override;

  double instant() const { return services_.instant(); }
  // Each event to the weather effects and the picture, then to the bus.
  void apply(const EnvironmentEvents& events);
  void feedEffects(const EnvironmentEvent& event);
  // A draw outside the frame loop (a zoom, an optics change, a lamp): the last frame's inputs
  // at the current instant.
  void drawNow();
  void setFloorShadow();
  void newCat(std::shared_ptr<RandomSource> random);

  RoomOrder order_;
  ClickHandler clickHandler_;
  const RoomDefinition& room_;
  const WorldDefinition* world_ = nullptr;
  RoomServices services_;
  std::unique_ptr<RoomScene> scene_;
  ViewerBridge bridge_;
  std::unique_ptr<view::Viewer> viewer_;
  std::optional<view::ViewerShadowTracker> shadowTracker_;
  std::vector<view::SwitchTurnState> turns_;
  bool drawsHeld_ = false;
  std::unique_ptr<Environment> environment_;
  // Falling leaves from the room's and the street's foliage, rain or snow, cloud drift.
  std::unique_ptr<WeatherEffects> effects_;
  // The falling leaves' and drops' random draws.
  std::mt19937_64 engine_{std::random_device{}()};
  std::uniform_real_distribution<double> uniform_{0.0, 1.0};
  std::shared_ptr<const CatTuning> catTuning_;
  std::unique_ptr<Cat> cat_;
  std::optional<CanvasRect> picture_;  // where the picture is shown once fitted, logical window pixels
  RenderInputs last_;
  bool home_ = true;
  std::optional<MotionSample> lastDrawn_;
  bool movingFast_ = false;
  bool disposed_ = false;
};

}  // namespace nook
