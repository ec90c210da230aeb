/*
 * Builds the inputs shared by the render tests: a palette JSON of fourteen bases with a night
 * record and a day record, and a room JSON with a wall, a floor, a lamp, blockers and a bush of
 * four leaf balls. It also parses both into the types the tests use. lookAt and pixelOf both go
 * through contentToRender, so a point placed in content coordinates projects onto the pixel the
 * renderer draws it at. catOnTheFloorAt sets a cat shadow on that room's floor.
 */
#include "tests/render/fixtures.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "core/axes.h"
#include "core/json.h"

namespace nook::render::testing {
Json paletteJson() {
  Json bases = Json::array();
  // The emissive and outdoor keys are written only when true, so the other bases leave them out
  // entirely.
  const auto base = [&](const char* name, const char* hex, bool emissive = false, bool outdoor = false) {
    Json b = {{"name", name}, {"hex", hex}};
    if (emissive) b["emissive"] = true;
    if (outdoor) b["outdoor"] = true;
    bases.push_back(b);
  };
  // The trailing numbers are push-order indices. The tests look colours up by name rather than
  // relying on them.
  base("plaster", "#b89878");               // 0
  base("gap", "#2e1c14");                   // 1
  base("skyTop", "#121a38", true);          // 2
  base("skyHigh", "#16224a", true);         // 3
  base("skyMid", "#1c2a58", true);          // 4
  base("skyLow", "#2a4072", true);          // 5
  base("litWindow", "#e8b850", true);       // 6
  base("glass", "#36424e", true, true);     // 7
  base("asphalt", "#55545a", true, true);   // 8
  base("fog", "#c4c8d0", true, true);       // 9
  base("treeLeaf", "#7cbc52", true, true);  // 10
  base("woodD", "#5a3420");                 // 11
  base("skyHaze", "#22356a", true);         // 12
  base("sheet", "#ece4d4");                 // 13
  // Outdoor factors scale red, green and blue separately. The four tints are levels 0 to 3.
  const Json night = {{"ambient", 0.85},
                      {"sun", {{"power", 0.35}}},
                      {"stars", true},
                      {"outdoor", {0.22, 0.25, 0.4}},
                      {"tints", {{0.42, 0.4, 0.54}, {0.62, 0.57, 0.64}, {0.84, 0.76, 0.72}, {1.04, 0.94, 0.8}}}};
  // Only the three sky bases get colours of their own in this stage.
  const Json day = {{"ambient", 1.75},
                    {"sun", {{"power", 1}}},
                    {"stars", false},
                    {"outdoor", {1, 1, 1}},
                    {"tints", {{0.6, 0.6, 0.66}, {0.8, 0.8, 0.82}, {0.96, 0.95, 0.92}, {1.08, 1.06, 1}}},
                    {"colors", {{"skyTop", "#4a88d0"}, {"skyMid", "#78aee0"}, {"skyLow", "#b4d4ec"}}}};
  Json times = Json::object();
  // Every stage except night gets the day record, so stages such as dusk exist for the
  // missing-stage test to erase.
  for (std::string_view stage : timeStageNames) times[std::string(stage)] = stage == "night" ? night : day;
  return {{"bases", bases},
          {"times", times},
          {"lighting", {{"power", 2.7}, {"reach", 42}, {"wrap", 0.35}, {"blocked", 0.2}, {"edge", 10}, {"bias", 0.05}}},
          {"defaultTime", "night"}};
}

Palette testPalette() { return parsePalette(paletteJson(), "palette.json"); }

Json roomJson() {
  const Json plaster = {{"layers", {{{"color", "plaster"}}}}};
  const Json wood = {{"layers", {{{"color", "woodD"}}}}};
  // Content y grows downward, so the floor quad at y 40 lies below the lamp at y 0. The bush's
  // four balls are the room's one leaf emitter.
  return Json::parse(R"({
    "id": "test", "name": "Test room", "facing": 180,
    "camera": {"fov": 77.3, "center": [80, 56]},
    "lights": {"desk": {"position": [0, 0, 58], "switch": "lamp", "on": true}},
    "shade": {"min": [30, 36, 54], "max": [64, 44.5, 97], "open": "-x", "depth": 9, "lip": 2.5},
    "objects": [
      {"id": "wall", "parts": [{"shape": "quad", "origin": [-60, 40, 100], "u": [120, 0, 0], "v": [0, -80, 0],
        "face": {"layers": [{"color": "plaster"}]}}]},
      {"id": "floor", "parts": [{"shape": "quad", "origin": [-60, 40, 0], "u": [120, 0, 0], "v": [0, 0, 100],
        "face": {"layers": [{"color": "woodD"}]}}]},
      {"id": "blocker", "parts": [{"shape": "rounded", "center": [0, 0, 79], "size": [4, 4, 1], "radius": 0.2,
        "face": {"layers": [{"color": "woodD"}]}, "shadow": "lamp"}]},
      {"id": "shelf", "parts": [{"shape": "rounded", "center": [-40, 20, 30], "size": [10, 1, 10], "radius": 0.3,
        "face": {"layers": [{"color": "woodD"}]}, "shadow": "sun"}]},
      {"id": "pot", "parts": [{"shape": "tube", "center": [-30, 60], "radius": 6, "bottomRadius": 4, "top": 20,
        "bottom": 40, "inward": false, "face": {"layers": [{"color": "woodD"}], "variants": {
          "night": [{"color": "gap"}], "light-desk-off": [{"color": "plaster"}]}}}]},
      {"id": "lamp", "parts": [{"shape": "disc", "center": [0, 58], "y": 40, "inner": 0, "outer": 5,
        "face": {"layers": [{"color": "woodD"}]}, "shadow": "none"}]},
      {"id": "bush", "parts": [{"shape": "ellipsoids", "foliage": true, "shadow": "none",
        "items": [{"center": [20, 30, 80], "radii": [3, 3, 3]}, {"center": [28, 30, 80], "radii": [3, 3, 3]},
                  {"center": [36, 30, 80], "radii": [3, 3, 3]}, {"center": [44, 30, 80], "radii": [3, 3, 3]}],
        "face": {"layers": [{"color": "treeLeaf"}]}}]}
    ]})");
}

RoomDefinition testRoom() { return parseRoomDefinition(roomJson(), "rooms/test.json"); }

CameraPose lookAt(const glm::dvec3& eye, const glm::dvec3& target, double aspect, double verticalFov) {
  CameraPose pose;
  // The eye and target are turned into render axes, and render +y is taken as up.
  pose.position = contentToRender(eye);
  pose.view = glm::lookAt(pose.position, contentToRender(target), glm::dvec3(0, 1, 0));
  pose.projection = glm::perspective(glm::radians(verticalFov), aspect, viewNear, viewFar);
  return pose;
}

glm::ivec2 pixelOf(const CameraPose& camera, const glm::dvec3& contentPoint, int width, int height) {
  const glm::dvec4 clip = camera.projection * camera.view * glm::dvec4(contentToRender(contentPoint), 1);
  const glm::dvec2 ndc = glm::dvec2(clip) / clip.w;
  // NDC x runs −1 to 1 across the width, and y is flipped so that row 0 is the top. NDC (0, 0) on
  // a 160 × 144 picture gives pixel (80, 72).
  return {int(std::floor((ndc.x + 1) / 2 * width)), int(std::floor((1 - ndc.y) / 2 * height))};
}

CatShadowInput catOnTheFloorAt(double x, double z) {
  CatShadowInput cat;
  // Matches the floor quad's y of 40. The cat's centre at y 38 is 2 above it.
  cat.ground = 40;
  cat.center = {x, 38, z};
  cat.dir = glm::normalize(glm::dvec3(1, 0, 0.4));
  // Perpendicular to dir: (1, 0, 0.4) · (−0.4, 0, 1) = 0.
  cat.side = glm::normalize(glm::dvec3(-0.4, 0, 1));
  cat.length = 9;
  cat.width = 5;
  cat.fade = 10;
  cat.band = 3;
  cat.soft = 0.5;
  return cat;
}

}  // namespace nook::render::testing
