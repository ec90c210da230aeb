// What the viewer asks of the room: picking and floor points in the picture (canvas pixels in,
// turned into device points for the renderer), its events onto the bus, the click handler, the
// tap timer on the event loop and a draw on demand.
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/event_loop.h"
#include "view/viewer.h"

namespace nook {

class AssembledRoom;

class ViewerBridge final : public view::ViewerScene {
 public:
  explicit ViewerBridge(AssembledRoom& room) : room_(room) {}

  std::optional<std::string> pick(glm::dvec2 point) override;
  double hitDistance(glm::dvec2 point) override;
  double boxDistance(glm::dvec2 point, const FocusArea& area) override;
  std::optional<glm::dvec3> pointAt(glm::dvec2 point) override;
  void emit(view::ViewerEvent event) override;
  void click(const std::string& id) override;
  void scheduleTapTimeout(double ms) override;
  void cancelTapTimeout() override;
  // The camera is built from the viewer's projection before every draw, so nothing is kept.
  void projectionChanged(const view::Projection&) override {}
  void drawNow() override;

 private:
  // A canvas point (logical pixels from the picture's corner) in device coordinates.
  glm::dvec2 device(glm::dvec2 point) const;

  AssembledRoom& room_;
  TimerId tapTimer_ = 0;
};

}  // namespace nook
