// The viewer's questions answered by the room's picture, and its events put on the bus.
#include "room/viewer_bridge.h"

#include <limits>

#include "room/assembled_room.h"
#include "room/room_signals.h"

namespace nook {

glm::dvec2 ViewerBridge::device(glm::dvec2 point) const {
  // Before the picture has a place in the window, the renderer's own size is used. The point maps
  // to -1..1 with y flipped: on an 800 by 600 picture, (200, 150) becomes (-0.5, 0.5).
  const glm::dvec2 size =
      room_.picture_ ? glm::dvec2{room_.picture_->width, room_.picture_->height} : glm::dvec2(room_.scene_->size());
  return {point.x / size.x * 2 - 1, 1 - point.y / size.y * 2};
}

std::optional<std::string> ViewerBridge::pick(glm::dvec2 point) { return room_.scene_->pick(device(point)); }

double ViewerBridge::hitDistance(glm::dvec2 point) {
  // A miss counts as infinitely far, so any real hit compares nearer.
  return room_.scene_->hitDistance(device(point)).value_or(std::numeric_limits<double>::infinity());
}

double ViewerBridge::boxDistance(glm::dvec2 point, const FocusArea& area) {
  return room_.scene_->boxDistance(device(point), area.min, area.max).value_or(std::numeric_limits<double>::infinity());
}

std::optional<glm::dvec3> ViewerBridge::pointAt(glm::dvec2 point) {
  std::optional<glm::dvec2> hit = room_.scene_->floorPoint(device(point));
  if (!hit) return std::nullopt;
  const view::Viewer* viewer = room_.viewer_.get();
  // Without a walk area the point lies at height 0.
  const double floor = viewer && viewer->walkArea() ? viewer->walkArea()->walk.floor : 0;
  return glm::dvec3{hit->x, floor, hit->y};
}

void ViewerBridge::emit(view::ViewerEvent event) { room_.services_.bus.emit(viewerSignal(event)); }

void ViewerBridge::click(const std::string& id) {
  if (room_.clickHandler_) room_.clickHandler_(id);
}

void ViewerBridge::scheduleTapTimeout(double ms) {
  EventLoop& loop = room_.services_.loop;
  // Only one tap timer is pending at a time; scheduling a new one cancels the old.
  loop.clearTimeout(tapTimer_);
  tapTimer_ = loop.setTimeout(ms, [this] {
    tapTimer_ = 0;
    // The id is cleared first because the timer has fired. The room may have been disposed while
    // the timer waited, so the viewer is only told if it is still live.
    if (!room_.disposed_) room_.viewer_->tapTimeout();
  });
}

void ViewerBridge::cancelTapTimeout() {
  room_.services_.loop.clearTimeout(tapTimer_);
  tapTimer_ = 0;
}

void ViewerBridge::drawNow() { room_.drawNow(); }

}  // namespace nook
