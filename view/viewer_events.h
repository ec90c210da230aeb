// What the viewer reports as it moves: a close-up reached or left, a turn come to rest, a tap
// on an object, seats, walks and the writing animation. The room turns each into the bus's
// signal of the same meaning; the viewer itself knows nothing of the bus.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace nook::view {

// A close-up finished: arrived at `target`, or left (none). The "focus" signal.
struct FocusReached {
  std::optional<std::string> target;
  bool operator==(const FocusReached&) const = default;
};
// A turn of the view came to rest at this yaw and pitch, radians. The "orbit" signal.
struct ViewSettled {
  double yaw = 0;
  double pitch = 0;
  bool operator==(const ViewSettled&) const = default;
};
// A double tap landed on an object or a close-up area. The "click" signal.
struct ObjectClicked {
  std::string target;
  bool operator==(const ObjectClicked&) const = default;
};
// The viewer sat down on a seat ("seated") or stood up from one ("stood").
struct SeatTaken {
  std::string seat;
  bool operator==(const SeatTaken&) const = default;
};
struct SeatLeft {
  bool operator==(const SeatLeft&) const = default;
};
// A walk reached the tapped spot ("arrived") or, walking home, turned to face home ("home").
struct WalkArrived {
  bool operator==(const WalkArrived&) const = default;
};
struct HomeReached {
  bool operator==(const HomeReached&) const = default;
};
// A walk ran into an object it had not touched the step before. The "blocked" signal.
struct WalkBlocked {
  std::string by;
  bool operator==(const WalkBlocked&) const = default;
};
// The writing animation began or ended. The "writing" signal.
struct WritingChanged {
  bool on = false;
  bool operator==(const WritingChanged&) const = default;
};

using ViewerEvent = std::variant<FocusReached, ViewSettled, ObjectClicked, SeatTaken, SeatLeft, WalkArrived,
                                 HomeReached, WalkBlocked, WritingChanged>;

}  // namespace nook::view
