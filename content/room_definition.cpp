// Reading and validating a room file.
#include "content/room_definition.h"

#include "content/json_check.h"

namespace nook {

namespace {

// A map whose keys are identifiers, read in file order.
template <class T, class Read>
OrderedMap<T> identifierMap(const JsonNode& node, Read&& read) {
  OrderedMap<T> map;
  // An absent map gives an empty one; present keys must be identifiers and keep file order, which
  // objectControls relies on for its first-match rules.
  if (!node.present()) return map;
  node.eachMember([&](const std::string& key, const JsonNode& value) {
    if (!patterns::identifier.matches(key)) value.fail("key must match " + std::string(patterns::identifier.text));
    map.emplace_back(key, read(value));
  });
  return map;
}

// Absent gives no label; present goes through the full parseLocalText rules, including the en-US
// requirement for a locale map.
std::optional<LocalText> optionalText(const JsonNode& node) {
  if (!node.present()) return std::nullopt;
  return parseLocalText(node);
}

CameraDefinition parseCamera(const JsonNode& node) {
  CameraDefinition camera;
  // Field of view must lie between 20 and 120; look and walk are optional, and a present look caps
  // pitch between 0 and 89.
  camera.fov = node["fov"].number(Range::between(20, 120));
  camera.center = node["center"].vec2();
  if (JsonNode look = node["look"]; look.present())
    camera.look = CameraLook{look["maxPitch"].number(Range::between(0, 89))};
  if (JsonNode walk = node["walk"]; walk.present()) {
    camera.walk = CameraWalk{walk["min"].vec2(), walk["max"].vec2(), walk["floor"].number(),
                             walk["radius"].number(Range::positive()), walk["speed"].number(Range::positive())};
  }
  return camera;
}

LightDefinition parseLight(const JsonNode& node) {
  LightDefinition light;
  light.position = node["position"].vec3();
  // Names the switch this lamp belongs to; objectControls matches it against a tapped object id.
  light.switchId = node["switch"].text(patterns::identifier);
  light.label = optionalText(node["label"]);
  // Power and reach are set only when present, so an absent one leaves the field as
  // LightDefinition initialises it.
  if (JsonNode power = node["power"]; power.present()) light.power = power.number(Range::positive());
  if (JsonNode reach = node["reach"]; reach.present()) light.reach = reach.number(Range::positive());
  light.on = node["on"].boolean(false);
  return light;
}

SeatDefinition parseSeat(const JsonNode& node) {
  SeatDefinition seat;
  seat.approach = node["approach"].vec2();
  seat.seat = node["seat"].vec2();
  seat.yaw = node["yaw"].number();
  // Pitch defaults to 0 while yaw has no default; height must not be negative.
  seat.pitch = node["pitch"].number(Range::any(), 0);
  seat.height = node["height"].number(Range::nonNegative());
  seat.also = node["also"].texts(patterns::identifier);
  if (JsonNode write = node["write"]; write.present())
    seat.write =
        WriteDefinition{write["target"].text(patterns::identifier), write["at"].vec2(), write["pitch"].number()};
  return seat;
}

SwitchDefinition parseSwitch(const JsonNode& node) {
  SwitchDefinition switchDefinition;
  // At least one object id; objectControls looks the tapped object up in this list.
  switchDefinition.objects = node["objects"].texts(patterns::identifier, 1);
  switchDefinition.on = node["on"].boolean(false);
  switchDefinition.locked = node["locked"].boolean(false);
  switchDefinition.label = optionalText(node["label"]);
  if (JsonNode turn = node["turn"]; turn.present()) {
    // The turn axis is refused at zero length by parseAxis, and seconds defaults to 1.
    switchDefinition.turn = SwitchTurn{turn["pivot"].vec3(), parseAxis(turn["axis"]), turn["angle"].number(),
                                       turn["seconds"].number(Range::positive(), 1)};
  }
  return switchDefinition;
}

FocusDefinition parseFocus(const JsonNode& node) {
  FocusDefinition focus;
  focus.yaw = node["yaw"].number();
  focus.pitch = node["pitch"].number(Range::between(-89, 89), 0);
  // Fill lies in (0, 1]: lowOpen excludes 0 while 1 is allowed; it defaults to 0.75.
  focus.fill = node["fill"].number({.low = 0, .high = 1, .lowOpen = true}, 0.75);
  if (JsonNode distance = node["distance"]; distance.present()) focus.distance = distance.number(Range::positive());
  focus.also = node["also"].texts(patterns::identifier);
  if (JsonNode area = node["area"]; area.present()) focus.area = FocusArea{area["min"].vec3(), area["max"].vec3()};
  focus.cover = node["cover"].boolean(false);
  // Checked after area is read, so cover without area fails whatever the key order, and the
  // message points at cover.
  if (focus.cover && !focus.area) node["cover"].fail("cover needs an area to fill the screen with");
  return focus;
}

ShadeDefinition parseShade(const JsonNode& node) {
  ShadeDefinition shade;
  shade.min = node["min"].vec3();
  shade.max = node["max"].vec3();
  std::string open = node["open"].oneOf({"-x", "+x", "-z", "+z"});
  // oneOf admits only the four directions, so the last branch is +z.
  shade.open = open == "-x"   ? ShadeOpen::minusX
               : open == "+x" ? ShadeOpen::plusX
               : open == "-z" ? ShadeOpen::minusZ
                              : ShadeOpen::plusZ;
  shade.depth = node["depth"].number(Range::positive());
  shade.lip = node["lip"].number(Range::nonNegative());
  return shade;
}

// A condition holds one of flag, notFlag, has; with several, the first in that order is taken.
ScriptCondition parseCondition(const JsonNode& node) {
  static constexpr std::pair<const char*, ConditionKind> kinds[] = {
      {"flag", ConditionKind::flag}, {"notFlag", ConditionKind::notFlag}, {"has", ConditionKind::has}};
  for (const auto& [key, kind] : kinds)
    if (JsonNode field = node[key]; field.present()) return {kind, field.text(patterns::identifier)};
  node.fail("needs one of flag, notFlag, has");
}

ScriptAction parseAction(const JsonNode& node) {
  // say is tried before the others and carries a text; the other kinds carry an identifier, with
  // the first key in table order winning.
  if (JsonNode say = node["say"]; say.present()) return {ActionKind::say, parseLocalText(say), {}};
  static constexpr std::pair<const char*, ActionKind> kinds[] = {{"set", ActionKind::set},
                                                                 {"unset", ActionKind::unset},
                                                                 {"give", ActionKind::give},
                                                                 {"take", ActionKind::take},
                                                                 {"goto", ActionKind::gotoRoom}};
  for (const auto& [key, kind] : kinds)
    if (JsonNode field = node[key]; field.present()) return {kind, {}, field.text(patterns::identifier)};
  node.fail("needs one of say, set, unset, give, take, goto");
}

RoomScript parseScript(const JsonNode& node) {
  RoomScript script;
  // Only enter and click pass oneOf; the target is read only for click scripts, so an enter
  // script's target field is never read.
  script.on = node["on"].oneOf({"enter", "click"}) == "click" ? ScriptEvent::click : ScriptEvent::enter;
  if (script.on == ScriptEvent::click) script.target = node["target"].text(patterns::identifier);
  // Conditions are optional and may be an empty list; the do list needs at least one action.
  if (JsonNode conditions = node["if"]; conditions.present())
    conditions.eachItem(0, SIZE_MAX,
                        [&](std::size_t, const JsonNode& c) { script.conditions.push_back(parseCondition(c)); });
  node["do"].eachItem(1, SIZE_MAX, [&](std::size_t, const JsonNode& a) { script.actions.push_back(parseAction(a)); });
  return script;
}

}  // namespace

RoomDefinition parseRoomDefinition(const Json& value, std::string_view file) {
  JsonNode node = JsonNode::root(value, file);
  node.object();
  RoomDefinition room;
  room.id = node["id"].text(patterns::identifier);
  room.name = node["name"].text();
  // Facing includes 0 and excludes 360, so a full turn must be written as 0.
  room.facing = node["facing"].number({.low = 0, .high = 360, .highOpen = true});
  // A missing origin puts the room at (0, 0, 0).
  room.origin = node["origin"].present() ? node["origin"].vec3() : glm::dvec3(0);
  room.camera = parseCamera(node["camera"]);
  JsonNode lights = node["lights"];
  // Unlike seats, switches and focus, lights goes through object() before identifierMap; the size
  // check counts raw members before any key is validated, so a fourth light fails here whatever
  // its key.
  lights.object();
  if (lights.json().size() > 3) lights.fail("a room has at most 3 lights");
  room.lights = identifierMap<LightDefinition>(lights, parseLight);
  room.seats = identifierMap<SeatDefinition>(node["seats"], parseSeat);
  room.switches = identifierMap<SwitchDefinition>(node["switches"], parseSwitch);
  room.focus = identifierMap<FocusDefinition>(node["focus"], parseFocus);
  if (JsonNode shade = node["shade"]; shade.present()) room.shade = parseShade(shade);
  // A room needs at least one object.
  room.objects = parseObjects(node["objects"], 1);
  if (JsonNode scripts = node["scripts"]; scripts.present())
    scripts.eachItem(0, SIZE_MAX, [&](std::size_t, const JsonNode& s) { room.scripts.push_back(parseScript(s)); });
  return room;
}

}  // namespace nook
