// Room files: fixed messages, generic failures with their paths, defaults, key order, shapes.
#include "content/room_definition.h"

#include <gtest/gtest.h>

#include "bundle_fixture.h"
#include "content_test_support.h"

namespace nook {
namespace {

using testing::changed;
using testing::failureOf;
using testing::roomJson;

// Applies one change to the fixture room at a JSON pointer (an empty value removes the key) and
// returns the parse failure, or "no failure".
std::string roomFailure(const std::string& pointer, const std::string& value) {
  return failureOf([&] { parseRoomDefinition(changed(roomJson(), pointer, value), "rooms/nook.json"); });
}

// The cases mix room-specific rules with fixed messages (light count, cover area, zero axis, en-US
// text) with generic toolkit checks whose messages carry the path of the value.
TEST(RoomDefinition, FailuresCarryTheirFixedMessageOrThePathOfTheValue) {
  struct Case {
    const char* pointer;
    const char* value;
    const char* message;
  };
  const Case cases[] = {
      {"/lights", R"({"a":{"position":[0,0,0],"switch":"a"},"b":{"position":[0,0,0],"switch":"b"},
                      "c":{"position":[0,0,0],"switch":"c"},"d":{"position":[0,0,0],"switch":"d"}})",
       "rooms/nook.json: lights: a room has at most 3 lights"},
      {"/focus", R"({"window-view":{"yaw":0,"cover":true}})",
       "rooms/nook.json: focus.window-view.cover: cover needs an area to fill the screen with"},
      {"/switches", R"({"door":{"objects":["door-leaf"],"turn":{"pivot":[0,0,0],"axis":[0,0,0],"angle":155}}})",
       "rooms/nook.json: switches.door.turn.axis: an axis needs a direction, not zero length"},
      {"/objects/0/parts/0",
       R"({"shape":"rounded","center":[0,0,0],"size":[1,1,1],"radius":0,"face":{"layers":[{"color":"gap"}]},
                                 "dial":{"pivot":[0,0,0],"axis":[0,0,0],"hand":"hour"}})",
       "rooms/nook.json: objects[0].parts[0].dial.axis: an axis needs a direction, not zero length"},
      {"/lights/desk/label", R"({"de-DE":"Lampe"})",
       "rooms/nook.json: lights.desk.label: a text needs its en-US version"},
      {"/objects/0/parts/0",
       R"({"shape":"tube","center":[0,0],"radius":0,"top":0,"bottom":1,"inward":false,"face":{"layers":[{"color":"gap"}]}})",
       "rooms/nook.json: objects[0].parts[0].radius: must be greater than 0"},
      {"/objects/0/parts/0",
       R"({"shape":"tube","center":[0,0],"radius":1,"top":0,"bottom":1,"face":{"layers":[{"color":"gap"}]}})",
       "rooms/nook.json: objects[0].parts[0].inward: is required"},
      {"/objects/0/parts/0/holes", "[[0,0,1,1],[0,0,0.5,0.5]]",
       "rooms/nook.json: objects[0].parts[0].holes: must have at most 1 item"},
      {"/objects/0/parts/0/face/layers/0/color", R"("Plaster")",
       "rooms/nook.json: objects[0].parts[0].face.layers[0].color: must match ^[a-z][a-zA-Z0-9]*$"},
      {"/objects/0/parts/0/face/layers", "[]",
       "rooms/nook.json: objects[0].parts[0].face.layers: must have at least 1 item"},
      {"/objects/0/parts/0/shape", R"("cone")",
       R"(rooms/nook.json: objects[0].parts[0].shape: must be one of "quad", "tube", "rounded", "ellipsoids", "disc")"},
      {"/objects/0/parts/0/u", "[1,2]", "rooms/nook.json: objects[0].parts[0].u: must have exactly 3 items"},
      {"/objects/0/parts/0/v/1", R"("up")", "rooms/nook.json: objects[0].parts[0].v[1]: must be a number"},
      {"/objects", "[]", "rooms/nook.json: objects: must have at least 1 item"},
      {"/facing", "360", "rooms/nook.json: facing: must be at least 0 and less than 360"},
      {"/camera/fov", "130", "rooms/nook.json: camera.fov: must be at least 20 and at most 120"},
      {"/id", "", "rooms/nook.json: id: is required"},
      {"/lights/desk/switch", R"("Lamp")", "rooms/nook.json: lights.desk.switch: must match ^[a-z][a-z0-9-]*$"},
      {"/scripts", R"([{"on":"click","do":[{"say":"hi"}]}])", "rooms/nook.json: scripts[0].target: is required"},
      {"/scripts", R"([{"on":"enter","do":[]}])", "rooms/nook.json: scripts[0].do: must have at least 1 item"},
      {"/scripts", R"([{"on":"enter","do":[{"say":{"fr-FR":"salut"}}]}])",
       "rooms/nook.json: scripts[0].do[0].say: a text needs its en-US version"},
  };
  // Streams the pointer so a failing case can be told apart.
  for (const Case& c : cases) EXPECT_EQ(roomFailure(c.pointer, c.value), c.message) << c.pointer;
}

TEST(RoomDefinition, DefaultsAreFilledIn) {
  // This focus gives only yaw, so pitch, fill, cover and distance must all come from defaults.
  Json room = changed(roomJson(), "/focus", R"({"clock":{"yaw":180}})");
  room["seats"] = Json::parse(R"({"armchair":{"approach":[32,-4],"seat":[50.5,18],"yaw":110,"height":15}})");
  room["switches"] =
      Json::parse(R"({"door":{"objects":["door-leaf"],"turn":{"pivot":[6,0,-59.4],"axis":[0,-1,0],"angle":155}}})");
  // The tube is appended after the fixture's first part, which the checks below read as a quad.
  room["objects"][0]["parts"].push_back(Json::parse(
      R"({"shape":"tube","center":[9.5,92.5],"radius":3.4,"top":1.5,"bottom":9,"inward":false,"face":{"layers":[{"color":"gap"}]}})"));
  RoomDefinition parsed = parseRoomDefinition(room, "rooms/nook.json");

  // Sections absent from the file come back as a zero origin, empty optionals or empty lists.
  EXPECT_EQ(parsed.origin, glm::dvec3(0));
  EXPECT_FALSE(parsed.camera.look);
  EXPECT_FALSE(parsed.camera.walk);
  EXPECT_FALSE(parsed.shade);
  EXPECT_TRUE(parsed.scripts.empty());
  const FocusDefinition& clock = parsed.focus.at(0).second;
  EXPECT_EQ(clock.pitch, 0);
  EXPECT_EQ(clock.fill, 0.75);
  EXPECT_FALSE(clock.cover);
  EXPECT_FALSE(clock.distance);
  const SeatDefinition& armchair = parsed.seats.at(0).second;
  EXPECT_EQ(armchair.pitch, 0);
  EXPECT_TRUE(armchair.also.empty());
  EXPECT_FALSE(armchair.write);
  const SwitchDefinition& door = parsed.switches.at(0).second;
  EXPECT_FALSE(door.on);
  EXPECT_FALSE(door.locked);
  // turn is present without seconds, so seconds takes the default of 1.
  EXPECT_EQ(door.turn->seconds, 1);
  const LightDefinition& desk = parsed.lights.at(0).second;
  EXPECT_FALSE(desk.power);
  EXPECT_FALSE(desk.reach);
  const PartDefinition& quad = parsed.objects[0].parts[0];
  EXPECT_EQ(quad.shadow, ShadowCast::both);
  EXPECT_TRUE(std::get<QuadShape>(quad.shape).holes.empty());
  EXPECT_TRUE(quad.face.variants.empty());
  const TubeShape& tube = std::get<TubeShape>(parsed.objects[0].parts[1].shape);
  // bottomRadius is not given, so it takes the radius, 3.4.
  EXPECT_EQ(tube.bottomRadius, 3.4);
}

TEST(RoomDefinition, MapsKeepTheirFileOrderAndExtraKeysAreIgnored) {
  // The keys floor, desk, ceiling are not in alphabetical order, so matching that order shows file
  // order is kept. "colour" here and "unknown" at the root are extra keys the parse must ignore.
  Json room = changed(roomJson(), "/lights", R"({
    "floor":{"position":[58.5,-15,-13],"switch":"floor-lamp","power":2.4,"reach":60,"colour":"ignored"},
    "desk":{"position":[9.5,10,92.5],"switch":"lamp","on":true},
    "ceiling":{"position":[0,-36.5,40],"switch":"pendant"}})");
  room["unknown"] = 1;
  room["objects"][0]["parts"][0]["face"]["variants"] =
      Json::parse(R"({"night":[{"color":"gap"}],"light-desk-off":[{"texture":"textures/t001.png"}]})");
  RoomDefinition parsed = parseRoomDefinition(room, "rooms/nook.json");
  ASSERT_EQ(parsed.lights.size(), 3u);
  EXPECT_EQ(parsed.lights[0].first, "floor");
  EXPECT_EQ(parsed.lights[1].first, "desk");
  EXPECT_EQ(parsed.lights[2].first, "ceiling");
  // power is optional and present for floor only.
  EXPECT_EQ(*parsed.lights[0].second.power, 2.4);
  EXPECT_TRUE(parsed.lights[1].second.on);
  const PartFace& face = parsed.objects[0].parts[0].face;
  ASSERT_EQ(face.variants.size(), 2u);
  EXPECT_EQ(face.variants[0].first, "night");
  // Variants keep file order too. The second variant's layer names a texture, so its kind is
  // texture and its name is the bundle path.
  EXPECT_EQ(face.variants[1].second[0].kind, FaceLayerKind::texture);
  EXPECT_EQ(face.variants[1].second[0].name, "textures/t001.png");
}

TEST(RoomDefinition, EveryShapeIsRead) {
  Json room = Json::parse(roomJson());
  // Every shape appears with its optional fields set, so each branch of the shape reader runs with
  // more than its defaults.
  room["objects"][0]["parts"] = Json::parse(R"([
    {"shape":"quad","origin":[0,0,0],"u":[1,0,0],"v":[0,1,0],"holes":[[0.25,0.25,0.75,0.75]],"shadow":"sun",
     "face":{"layers":[{"color":"plaster"}]}},
    {"shape":"tube","center":[1,2],"radius":3,"bottomRadius":6,"top":1.5,"bottom":9,"inward":true,"shadow":"none",
     "face":{"layers":[{"color":"plaster"}]}},
    {"shape":"rounded","center":[-5,-26,-59],"size":[1,3.3,0.15],"radius":0.5,"roll":-0.37,
     "dial":{"pivot":[-5,-25,-59.3],"axis":[0,0,1],"hand":"minute"},"face":{"layers":[{"color":"gap"}]}},
    {"shape":"ellipsoids","items":[{"center":[0,0,0],"radii":[1,0.3,0.7],"yaw":3,"tilt":0.6}],"foliage":true,
     "sway":{"base":40,"amount":0.012},"shadow":"lamp","face":{"layers":[{"color":"gap"}]}},
    {"shape":"disc","center":[9.5,92.5],"y":20.6,"inner":0,"outer":3.2,"face":{"layers":[{"color":"gap"}]}}])");
  RoomDefinition parsed = parseRoomDefinition(room, "rooms/nook.json");
  const auto& parts = parsed.objects[0].parts;
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(std::get<QuadShape>(parts[0].shape).holes.at(0), glm::dvec4(0.25, 0.25, 0.75, 0.75));
  EXPECT_EQ(parts[0].shadow, ShadowCast::sun);
  EXPECT_TRUE(std::get<TubeShape>(parts[1].shape).inward);
  EXPECT_EQ(std::get<TubeShape>(parts[1].shape).bottomRadius, 6);
  EXPECT_EQ(std::get<RoundedShape>(parts[2].shape).dial->hand, ClockHand::minute);
  // The rounded part gives roll but no yaw, and yaw defaults to 0.
  EXPECT_EQ(std::get<RoundedShape>(parts[2].shape).yaw, 0);
  const auto& cluster = std::get<EllipsoidsShape>(parts[3].shape);
  EXPECT_TRUE(cluster.foliage);
  EXPECT_EQ(cluster.sway->amount, 0.012);
  EXPECT_EQ(cluster.items.at(0).tilt, 0.6);
  EXPECT_EQ(std::get<DiscShape>(parts[4].shape).outer, 3.2);
}

// The condition with both flag and has is expected to read as flag, and the action with both set
// and give as set.
TEST(RoomDefinition, ScriptsTakeTheFirstFittingConditionAndAction) {
  Json room = Json::parse(roomJson());
  room["scripts"] = Json::parse(R"([
    {"on":"enter","target":"dropped","do":[{"say":{"en-US":"Hello","de-DE":"Hallo"}}]},
    {"on":"click","target":"lamp","if":[{"flag":"lit","has":"key"},{"notFlag":"cold"}],
     "do":[{"set":"lit","give":"key"},{"goto":"hall"}]}])");
  RoomDefinition parsed = parseRoomDefinition(room, "rooms/nook.json");
  ASSERT_EQ(parsed.scripts.size(), 2u);
  EXPECT_EQ(parsed.scripts[0].on, ScriptEvent::enter);
  // An enter script may omit target and gets an empty one. The earlier failure cases show a click
  // script must have one.
  EXPECT_TRUE(parsed.scripts[0].target.empty());
  EXPECT_EQ(parsed.scripts[0].actions[0].text.in("de-DE"), "Hallo");
  const RoomScript& click = parsed.scripts[1];
  EXPECT_EQ(click.target, "lamp");
  EXPECT_EQ(click.conditions[0].kind, ConditionKind::flag);
  EXPECT_EQ(click.conditions[1].kind, ConditionKind::notFlag);
  EXPECT_EQ(click.actions[0].kind, ActionKind::set);
  EXPECT_EQ(click.actions[1].kind, ActionKind::gotoRoom);
  // goto is read as gotoRoom, with the room name kept in id.
  EXPECT_EQ(click.actions[1].id, "hall");
}

}  // namespace
}  // namespace nook
