// Shape record builders; see shapes.h.
#include "tools/bake/shapes.h"

#include <cmath>

namespace nook::bake {

// Rounds to three decimals: 1.23456 becomes 1.235, and -0.0004 becomes -0.0, which compares equal
// to 0.0 and so is returned as plain 0.0.
double tidy(double value) {
  const double rounded = std::round(value * 1000.0) / 1000.0;
  return rounded == 0.0 ? 0.0 : rounded;  // never write "-0"
}

// Writes the point as a three-number array, each coordinate passed through tidy.
Json vec(Vec3 v) { return Json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }

Json vec2(double a, double b) { return Json::array({tidy(a), tidy(b)}); }

Json colour(const std::string& name) { return Json{{"color", name}}; }

Json texture(const std::string& path) { return Json{{"texture", path}}; }

// Always writes "layers"; the "variants" key appears only when at least one variant is given, and
// a token repeated in the list keeps its last layers because map[token] overwrites.
Json face(std::vector<Json> layers, std::vector<std::pair<std::string, std::vector<Json>>> variants) {
  Json result{{"layers", Json(layers)}};
  if (!variants.empty()) {
    Json map = Json::object();
    for (auto& [token, list] : variants) map[token] = Json(list);
    result["variants"] = map;
  }
  return result;
}

namespace {

// The switch names all four Shadow values; the return after it only serves a value outside the
// enum, which falls back to "both".
const char* shadowName(Shadow shadow) {
  switch (shadow) {
    case Shadow::none: return "none";
    case Shadow::lamp: return "lamp";
    case Shadow::sun: return "sun";
    case Shadow::both: return "both";
  }
  return "both";
}

// Shadow::both is expressed by leaving the "shadow" key out, so only none, lamp and sun are ever
// written.
void finish(Json& part, Json partFace, Shadow shadow) {
  part["face"] = std::move(partFace);
  if (shadow != Shadow::both) part["shadow"] = shadowName(shadow);
}

}  // namespace

// The hole goes in as a list holding one [a0, b0, a1, b1] entry; its four numbers are written as
// given, without tidy.
Json quad(Vec3 origin, Vec3 u, Vec3 v, Json partFace, Shadow shadow, const Hole* hole) {
  Json part{{"shape", "quad"}, {"origin", vec(origin)}, {"u", vec(u)}, {"v", vec(v)}};
  if (hole != nullptr) part["holes"] = Json::array({Json::array({hole->a0, hole->b0, hole->a1, hole->b1})});
  finish(part, std::move(partFace), shadow);
  return part;
}

namespace {

// Yaw and roll are written only when nonzero, which keeps unrotated boxes short; shared by rounded
// and hand.
Json roundedRecord(const Rounded& box) {
  Json part{{"shape", "rounded"}, {"center", vec(box.center)}, {"size", vec(box.size)}, {"radius", tidy(box.radius)}};
  if (box.yaw != 0) part["yaw"] = tidy(box.yaw);
  if (box.roll != 0) part["roll"] = tidy(box.roll);
  return part;
}

}  // namespace

Json rounded(const Rounded& box, Json partFace, Shadow shadow) {
  Json part = roundedRecord(box);
  finish(part, std::move(partFace), shadow);
  return part;
}

// The box is stored by centre and size: corners (-27, 16, 95) and (11, 17.8, 100.5) give centre
// (-8, 16.9, 97.75) and size (38, 1.8, 5.5).
Json block(Vec3 min, Vec3 max, double radius, Json partFace, Shadow shadow) {
  // Either corner order is accepted per axis.
  const Vec3 size{std::abs(max.x - min.x), std::abs(max.y - min.y), std::abs(max.z - min.z)};
  const Rounded box{(min + max) * 0.5, size, radius};
  return rounded(box, std::move(partFace), shadow);
}

// A rounded box plus a "dial" record naming its pivot, axis and hand; dial parts never cast
// shadows.
Json hand(const Rounded& box, const Dial& dial, Json partFace) {
  Json part = roundedRecord(box);
  part["dial"] = Json{{"pivot", vec(dial.pivot)}, {"axis", vec(dial.axis)}, {"hand", dial.hand}};
  finish(part, std::move(partFace), Shadow::none);
  return part;
}

// The centre holds only x and z; top and bottom are y values, with radius paired to top and
// bottomRadius to bottom.
Json tube(double cx, double cz, double radius, double bottomRadius, double top, double bottom, bool inward,
          Json partFace, Shadow shadow) {
  Json part{
      {"shape", "tube"},  {"center", vec2(cx, cz)}, {"radius", tidy(radius)}, {"bottomRadius", tidy(bottomRadius)},
      {"top", tidy(top)}, {"bottom", tidy(bottom)}, {"inward", inward}};
  finish(part, std::move(partFace), shadow);
  return part;
}

Json disc(double cx, double cz, double y, double inner, double outer, Json partFace, Shadow shadow) {
  Json part{
      {"shape", "disc"}, {"center", vec2(cx, cz)}, {"y", tidy(y)}, {"inner", tidy(inner)}, {"outer", tidy(outer)}};
  finish(part, std::move(partFace), shadow);
  return part;
}

// Each item writes yaw and tilt only when nonzero; "foliage" appears only when true, and "sway"
// only when a Sway is passed, its amount left untidied.
Json ellipsoids(const std::vector<Ellipsoid>& items, Json partFace, Shadow shadow, bool foliage, const Sway* sway) {
  Json list = Json::array();
  for (const Ellipsoid& item : items) {
    Json record{{"center", vec(item.center)}, {"radii", vec(item.radii)}};
    if (item.yaw != 0) record["yaw"] = tidy(item.yaw);
    if (item.tilt != 0) record["tilt"] = tidy(item.tilt);
    list.push_back(std::move(record));
  }
  Json part{{"shape", "ellipsoids"}, {"items", std::move(list)}};
  if (foliage) part["foliage"] = true;
  if (sway != nullptr) part["sway"] = Json{{"base", tidy(sway->base)}, {"amount", sway->amount}};
  finish(part, std::move(partFace), shadow);
  return part;
}

Json object(const std::string& id, std::vector<Json> parts) {
  return Json{{"id", id}, {"parts", Json(std::move(parts))}};
}

}  // namespace nook::bake
