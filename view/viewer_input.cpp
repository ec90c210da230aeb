// Pointer gestures: drags turn the view, two pointers pinch-zoom, the wheel zooms, and taps are
// told apart from double taps. A double tap picks an object and decides what it means.
#include <algorithm>
#include <cmath>
#include <limits>

#include "view/viewer.h"

namespace nook::view {

// A press while a close-up is open and not already leaving only starts leaving it and marks the
// gesture swallowed; no drag, pinch or tap begins from that press.
void Viewer::pointerDown(const PointerInput& p) {
  if (focus_ && !focus_->leaving) {
    leaveFocus();
    swallowed_ = true;
    return;
  }
  stopWalking();
  // This records whether the writing animation was running before stopWriting sends it away, so
  // pointerUp will not treat this release as a tap: the press that dismisses the writing does
  // nothing else.
  wasWriting_ = writing_.has_value() && !writing_->leavingAt;
  stopWriting();
  pointers_.insert(p.id);
  // Dropping any earlier entry for the same id keeps one position per pointer, so the two-pointer
  // checks below count real fingers.
  std::erase_if(pointerPositions_, [&](const auto& e) { return e.first == p.id; });
  pointerPositions_.push_back({p.id, p.position});
  // Exactly two pointers start a pinch. Their spread becomes the baseline, with zero turned into 1
  // so later divisions stay finite, the current view angle is kept, and any pending single tap is
  // dropped.
  if (pointers_.size() == 2 && pointerPositions_.size() == 2) {
    const double spread = glm::length(pointerPositions_[0].second - pointerPositions_[1].second);
    pinchSpread_ = spread == 0 ? 1 : spread;
    pinchAngle_ = viewAngle();
    cancelPendingTap();
    return;
  }
  drag_ = Drag{p.position, yawTarget_, pitchTarget_, false, p.touch ? input.touchFactor : input.mouseFactor};
}

void Viewer::pointerMove(const PointerInput& p) {
  if (!pointers_.contains(p.id)) return;
  for (auto& [id, position] : pointerPositions_)
    if (id == p.id) position = p.position;
  // During a pinch the angle scales by baseline spread over current spread. Fingers moving from
  // 100 to 200 px apart halve the angle, which zooms in.
  if (pinchSpread_) {
    if (pointerPositions_.size() < 2) return;
    double spread = glm::length(pointerPositions_[0].second - pointerPositions_[1].second);
    if (spread == 0) spread = 1;
    zoomTo(pinchAngle_ * (*pinchSpread_ / spread));
    return;
  }
  if (!drag_) return;
  const glm::dvec2 d = p.position - drag_->start;
  // Movement inside dragThreshold leaves the view still, so a slightly shaky tap stays a tap. Once
  // crossed, moved stays true for the rest of the drag and any pending tap is cancelled.
  if (!drag_->moved && std::sqrt(d.x * d.x + d.y * d.y) > input.dragThreshold) {
    drag_->moved = true;
    cancelPendingTap();
  }
  if (!drag_->moved) return;
  // A drag across the whole canvas turns by about the horizontal view angle times `turn`.
  const double k = renderSize_.x / projection_.focal * settings_.turn;
  // Both axes divide by the canvas width, so a pixel turns yaw and pitch equally. A zero width
  // falls back to 1.
  const double wc = canvasCss_.x > 0 ? canvasCss_.x : 1;
  setTargets(drag_->startYaw - drag_->factor * (d.x / wc) * k, drag_->startPitch - drag_->factor * (d.y / wc) * k);
}

void Viewer::pointerUp(const PointerInput& p) {
  const bool known = pointers_.erase(p.id) > 0;
  std::erase_if(pointerPositions_, [&](const auto& e) { return e.first == p.id; });
  // While a pinch is active, every release discards the drag, and the pinch ends only when the
  // last pointer lifts. Lifting one finger never yields a tap or resumes a drag.
  if (pinchSpread_) {
    if (pointers_.empty()) pinchSpread_.reset();
    drag_.reset();
    return;
  }
  const bool tap = known && drag_ && !drag_->moved && !wasWriting_;
  drag_.reset();
  swallowed_ = false;
  if (!tap) return;
  // A second tap within tapMs and tapPx of the pending one becomes a double tap. Otherwise this
  // tap becomes pending with its scene point taken now, and the timeout confirms it later.
  if (pendingTap_ && p.timeMs - pendingTap_->timeMs < input.tapMs &&
      glm::length(p.position - pendingTap_->position) < input.tapPx) {
    cancelPendingTap();
    doubleTap(p.position);
    return;
  }
  pendingTap_ = PendingTap{p.position, p.timeMs, scene_.pointAt(p.position)};
  scene_.scheduleTapTimeout(input.tapMs);
}

void Viewer::pointerCancel(const PointerInput& p) {
  pointers_.erase(p.id);
  std::erase_if(pointerPositions_, [&](const auto& e) { return e.first == p.id; });
  if (pointers_.empty()) pinchSpread_.reset();
  drag_.reset();
  swallowed_ = false;
}

void Viewer::cancelPendingTap() {
  if (!pendingTap_) return;
  pendingTap_.reset();
  scene_.cancelTapTimeout();
}

// No second tap came in time, so the single tap walks to the picked point's floor position (x, z).
// A tap that hit nothing does nothing.
void Viewer::tapTimeout() {
  if (!pendingTap_) return;
  const std::optional<glm::dvec3> point = pendingTap_->point;
  pendingTap_.reset();
  if (point) walkTo({point->x, point->z});
}

// With a close-up open, even one already leaving, the wheel only leaves it. Zoom is exponential,
// so equal wheel steps multiply the angle by the same factor.
void Viewer::wheel(double delta) {
  if (focus_) {
    leaveFocus();
    return;
  }
  zoomTo(viewAngle() * std::exp(delta * input.wheel));
  scene_.drawNow();
}

void Viewer::key() { leaveFocus(); }

// An id that is itself a focus key maps to itself; otherwise the first focus entry listing it in
// `also` answers. seatOf works the same way over the seats.
std::optional<std::string> Viewer::focusOf(const std::string& id) const {
  if (findIn(room_.focus, id)) return id;
  for (const auto& [key, entry] : room_.focus)
    if (std::find(entry.also.begin(), entry.also.end(), id) != entry.also.end()) return key;
  return std::nullopt;
}

std::optional<std::string> Viewer::seatOf(const std::string& id) const {
  if (findIn(room_.seats, id)) return id;
  for (const auto& [key, entry] : room_.seats)
    if (std::find(entry.also.begin(), entry.also.end(), id) != entry.also.end()) return key;
  return std::nullopt;
}

// The target is chosen in this order: a picked object that belongs to a close-up, then a close-up
// area box hit no farther than the picked object, then the picked object itself.
void Viewer::doubleTap(glm::dvec2 point) {
  const std::optional<std::string> picked = scene_.pick(point);
  std::optional<std::string> clicked;
  if (picked && focusOf(*picked)) {
    clicked = picked;
  } else {
    // A close-up area in front of whatever was hit wins: a tree seen through the window opens
    // the window view rather than clicking the tree.
    const double hit = picked ? scene_.hitDistance(point) : std::numeric_limits<double>::infinity();
    for (const auto& [key, entry] : room_.focus) {
      if (!entry.area) continue;
      const double box = scene_.boxDistance(point, *entry.area);
      // Ties go to the area. When nothing was picked the hit distance is infinite, so any finite
      // box hit wins.
      if (std::isfinite(box) && box <= hit) {
        clicked = key;
        break;
      }
    }
    if (!clicked) clicked = picked;
  }
  if (!clicked) return;

  // The click signal goes out before the tap's effect. A close-up target opens its focus and
  // forwards the click.
  scene_.emit(ObjectClicked{*clicked});
  if (const std::optional<std::string> target = focusOf(*clicked)) {
    focus(*target);
    scene_.click(*clicked);
    return;
  }
  // Double tapping the current seat's write target, while seated and not already writing, starts
  // writing and forwards no click.
  if (seat_ && !writing_) {
    const SeatDefinition* seat = findIn(room_.seats, *seat_);
    if (seat && seat->write && seat->write->target == *clicked) {
      startWriting();
      return;
    }
  }
  // A seat other than the current one, or an object listed in its `also`, walks to the seat's
  // approach point and sits there on arrival. The click is still forwarded.
  if (const std::optional<std::string> seat = seatOf(*clicked); seat && seat_ != seat) {
    if (const SeatDefinition* def = findIn(room_.seats, *seat)) startWalk({def->approach, false, *seat});
  }
  scene_.click(*clicked);
}

}  // namespace nook::view
