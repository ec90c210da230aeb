// A small room and a scripted scene for driving the viewer without a renderer.
#pragma once

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "view/viewer.h"

namespace nook::view {

// Wraps one RoundedShape part that casts shadows both ways as an object; only the centre and size
// are set, and the other shape fields keep their defaults.
inline ObjectDefinition box(const std::string& id, glm::dvec3 center, glm::dvec3 size) {
  RoundedShape r;
  r.center = center;
  r.size = size;
  return {id, {PartDefinition{r, {}, ShadowCast::both}}};
}

// The same for a flat quad spanning origin + s·u + t·v. The 'papers' quad at y 15.9 lies just
// above the desk top at y 16, since smaller y is higher with the floor at 44.
inline ObjectDefinition quad(const std::string& id, glm::dvec3 origin, glm::dvec3 u, glm::dvec3 v) {
  QuadShape q;
  q.origin = origin;
  q.u = u;
  q.v = v;
  return {id, {PartDefinition{q, {}, ShadowCast::both}}};
}

// Floor at y 44, walls at x +-64 and z -60 / 100, a bed, a desk with a mug and papers, an armchair.
inline RoomDefinition testRoom() {
  // The first two CameraWalk pairs bound the walkable x and z, 44 is the floor and 4 is the radius
  // that the walk-area tests shrink the walls by.
  RoomDefinition room;
  room.id = "nook";
  room.camera.fov = 60;
  room.camera.center = {80, 72};
  room.camera.look = CameraLook{80};
  room.camera.walk = CameraWalk{{-60, -55}, {60, 95}, 44, 4, 30};
  room.objects = {
      box("shell", {0, -4, 20}, {128, 96, 160}),
      box("bed", {-40, 38, 60}, {30, 12, 40}),
      box("desk", {40, 30, 70}, {30, 28, 16}),
      box("mug", {40, 13, 70}, {3, 4, 3}),
      quad("papers", {35, 15.9, 68}, {6, 0, 0}, {0, 0, 4}),
      box("armchair", {-40, 34, -20}, {20, 20, 20}),
      box("pillow", {-40, 30, 75}, {12, 4, 6}),
  };
  // approach is the floor point walked to before sitting, seat is where the eye ends, and height
  // is the eye's rise once seated. The bed's also list lets a pick on 'pillow' count as the bed.
  SeatDefinition armchair;
  armchair.approach = {-40, -5};
  armchair.seat = {-40, -20};
  armchair.yaw = 180;
  armchair.pitch = -5;
  armchair.height = 12;
  SeatDefinition bed;
  bed.approach = {-20, 60};
  bed.seat = {-40, 60};
  bed.height = 16;
  bed.also = {"pillow"};
  SeatDefinition chair;
  chair.approach = {40, 50};
  chair.seat = {40, 58};
  chair.pitch = -20;
  chair.height = 8;
  chair.write = WriteDefinition{"papers", {38, 69}, -8};
  room.seats = {{"armchair", armchair}, {"bed", bed}, {"chair", chair}};
  // The 'desk' focus sets only a yaw and an empty also list. The window focus is a box area with
  // cover set, which the focus tests expect to fill the screen rather than fit inside it.
  FocusDefinition clock;
  clock.yaw = 0;
  clock.also = {};
  FocusDefinition window;
  window.area = FocusArea{{-30, -20, 99}, {30, 20, 101}};
  window.cover = true;
  room.focus = {{"desk", clock}, {"window-view", window}};
  return room;
}

// A scripted ViewerScene. pick, hitDistance, boxDistance and pointAt answer whatever the test has
// set, and emitted events, clicks, tap timers and draws are recorded so they can be checked.
class FakeScene : public ViewerScene {
 public:
  std::optional<std::string> picked;
  double hit = std::numeric_limits<double>::infinity();
  double box = std::numeric_limits<double>::infinity();
  std::optional<glm::dvec3> floorPoint;
  std::vector<ViewerEvent> events;
  std::vector<std::string> clicks;
  // Goes up on each scheduled tap timeout and down on each cancel, so 0 means every timer that was
  // set has been cancelled.
  int tapTimers = 0;
  int draws = 0;

  std::optional<std::string> pick(glm::dvec2) override { return picked; }
  double hitDistance(glm::dvec2) override { return hit; }
  double boxDistance(glm::dvec2, const FocusArea&) override { return box; }
  std::optional<glm::dvec3> pointAt(glm::dvec2) override { return floorPoint; }
  void emit(ViewerEvent event) override { events.push_back(std::move(event)); }
  void click(const std::string& id) override { clicks.push_back(id); }
  void scheduleTapTimeout(double) override { ++tapTimers; }
  void cancelTapTimeout() override { --tapTimers; }
  void projectionChanged(const Projection&) override {}
  void drawNow() override { ++draws; }

  template <class Event>
  long count() const {
    return std::count_if(events.begin(), events.end(),
                         [](const ViewerEvent& event) { return std::holds_alternative<Event>(event); });
  }
  template <class Event>
  bool saw() const {
    return count<Event>() > 0;
  }
  template <class Event>
  bool lastIs() const {
    return !events.empty() && std::holds_alternative<Event>(events.back());
  }
};

// Runs the viewer's per-frame steps for `seconds` at 60 frames per second.
inline void run(Viewer& viewer, double seconds) {
  // Rounds the duration to whole frames, so 1.0/60 runs exactly one frame; the four steps run in
  // this order on every frame.
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
    viewer.stepWriting(1.0 / 60);
    viewer.stepFocus(1.0 / 60);
    viewer.stepSmoothing(1.0 / 60);
    viewer.stepMotion(1.0 / 60);
  }
}

}  // namespace nook::view
