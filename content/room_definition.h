// A room file ("rooms/nook.json"): its view, lamps, seats, switches, close-up views, shade box,
// geometry and point-and-click scripts. Room axes: x right, y down, z forward; room units.
// Angles of the view, seats, focus and switch turns are degrees; part angles are radians.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "content/local_text.h"
#include "content/object_definition.h"
#include "content/ordered_map.h"
#include "core/json.h"

namespace nook {

class JsonNode;
struct CameraLook {
  double maxPitch = 0;  // degrees, 0 to 89; the lowest pitch is -min(maxPitch, 30)
};

struct CameraWalk {
  glm::dvec2 min{0};  // walkable rectangle in (x, z)
  glm::dvec2 max{0};
  double floor = 0;   // the floor's y
  double radius = 1;  // the viewer's collision radius
  double speed = 1;   // room units per second
};

struct CameraDefinition {
  double fov = 60;                 // degrees across the design width, 20 to 120
  glm::dvec2 center{0};            // principal point in design pixels from the top left
  std::optional<CameraLook> look;  // none: no pitching
  std::optional<CameraWalk> walk;  // none: no walking
};

struct LightDefinition {
  glm::dvec3 position{0};
  std::string switchId;  // the object whose click toggles this lamp (the file's `switch`)
  std::optional<LocalText> label;
  std::optional<double> power;  // none: the palette's lighting.power
  std::optional<double> reach;  // none: the palette's lighting.reach
  bool on = false;
};

struct WriteDefinition {
  std::string target;  // clicking this object while seated starts writing
  glm::dvec2 at{0};    // (x, z)
  double pitch = 0;    // degrees
};

struct SeatDefinition {
  glm::dvec2 approach{0};  // (x, z) where the viewer stands before and after sitting
  glm::dvec2 seat{0};      // (x, z) of the seated eye
  double yaw = 0;          // degrees
  double pitch = 0;        // degrees
  double height = 0;       // how much lower the seated eye is
  std::vector<std::string> also;
  std::optional<WriteDefinition> write;
};

struct SwitchTurn {
  glm::dvec3 pivot{0};
  glm::dvec3 axis{0, -1, 0};  // never zero length
  double angle = 0;           // degrees at "on"
  double seconds = 1;         // for the full swing
};

struct SwitchDefinition {
  std::vector<std::string> objects;  // at least 1
  bool on = false;
  bool locked = false;  // not toggled by clicks; always takes `on` when settings load
  std::optional<LocalText> label;
  std::optional<SwitchTurn> turn;
};

struct FocusArea {
  glm::dvec3 min{0};
  glm::dvec3 max{0};
};

struct FocusDefinition {
  double yaw = 0;                  // degrees
  double pitch = 0;                // degrees, -89 to 89
  double fill = 0.75;              // share of the screen the subject's larger extent covers, (0, 1]
  std::optional<double> distance;  // none: fitted
  std::vector<std::string> also;
  std::optional<FocusArea> area;
  bool cover = false;  // only with an area
};

enum class ShadeOpen { minusX, plusX, minusZ, plusZ };

struct ShadeDefinition {
  glm::dvec3 min{0};  // opposite corners, either order per axis
  glm::dvec3 max{0};
  ShadeOpen open = ShadeOpen::minusX;
  double depth = 1;
  double lip = 0;
};

enum class ScriptEvent { enter, click };

enum class ConditionKind { flag, notFlag, has };

struct ScriptCondition {
  ConditionKind kind = ConditionKind::flag;
  std::string id;
};

enum class ActionKind { say, set, unset, give, take, gotoRoom };

struct ScriptAction {
  ActionKind kind = ActionKind::say;
  LocalText text;  // for say
  std::string id;  // flag, item or room id for the others
};

struct RoomScript {
  ScriptEvent on = ScriptEvent::enter;
  std::string target;                       // the clicked object for click scripts; empty for enter
  std::vector<ScriptCondition> conditions;  // the file's `if`
  std::vector<ScriptAction> actions;        // the file's `do`, at least 1
};

struct RoomDefinition {
  std::string id;
  std::string name;
  double facing = 0;  // compass bearing of +z, degrees in [0, 360)
  glm::dvec3 origin{0};
  CameraDefinition camera;
  OrderedMap<LightDefinition> lights;  // at most 3, slots in key order
  OrderedMap<SeatDefinition> seats;
  OrderedMap<SwitchDefinition> switches;
  OrderedMap<FocusDefinition> focus;
  std::optional<ShadeDefinition> shade;
  std::vector<ObjectDefinition> objects;  // at least 1
  std::vector<RoomScript> scripts;
};

// Validates a decoded room file; `file` names it in messages ("rooms/nook.json").
RoomDefinition parseRoomDefinition(const Json& value, std::string_view file);

}  // namespace nook
