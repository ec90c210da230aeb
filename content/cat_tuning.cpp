// Structural validation of "cat.json" and its cross-check of places and surface heights.
// Every member named here is required; unknown members are dropped. Messages name the member
// by its path inside the file ("tuning.CAT.walkSpeed must be a positive number").
#include "content/cat_tuning.h"

#include <cmath>

namespace nook {

namespace {

constexpr std::array<std::string_view, channelCount> channelNames = {
    "spine", "hipF", "hipU", "shU", "curl", "roll", "neckPitch", "neckLen", "headYaw",
    "headPitch", "headRoll", "earBack", "eyeOpen", "mouth", "tailPitch", "tailCurve", "tailYaw",
    "tailWrap", "tailSway", "flf", "fls", "flu", "frf", "frs", "fru", "hlf", "hls", "hlu", "hrf",
    "hrs", "hru", "lick", "knead", "scratch", "wiggle", "breath", "breathRate"};

constexpr std::array<std::string_view, poseCount> poseNames = {
    "STAND", "WALK", "SIT", "LOAF", "CURL", "SIDE", "CROUCH", "STRETCH_FRONT", "STRETCH_BACK",
    "JUMP_PREP", "JUMP_PUSH", "JUMP_FLY", "JUMP_REACH", "JUMP_LAND", "KNEAD"};

constexpr std::array<std::string_view, 4> footKeys = {"fl", "fr", "hl", "hr"};

using Json = nlohmann::ordered_json;

// One value of the file together with its path, for messages.
struct Node {
  const Json& json;
  std::string path;

  [[noreturn]] void fail(std::string_view what) const {
    throw CatTuningError("cat.json: " + path + " " + std::string(what));
  }

  Node object() const {
    if (!json.is_object()) fail("must be an object");
    return *this;
  }

  Node operator[](std::string_view key) const {
    object();
    const auto it = json.find(std::string(key));
    const std::string childPath = path.empty() ? std::string(key) : path + "." + std::string(key);
    if (it == json.end()) throw CatTuningError("cat.json: " + childPath + " is missing");
    return Node{*it, childPath};
  }

  double number() const {
    if (!json.is_number()) fail("must be a number");
    const double v = json.get<double>();
    if (!std::isfinite(v)) fail("must be a finite number");
    return v;
  }

  double positive() const {
    const double v = number();
    if (!(v > 0)) fail("must be a positive number");
    return v;
  }

  std::vector<double> tuple(size_t n) const {
    if (!json.is_array() || json.size() != n)
      fail("must be an array of " + std::to_string(n) + " numbers");
    std::vector<double> out;
    for (size_t i = 0; i < n; ++i) out.push_back(Node{json[i], path + "[" + std::to_string(i) + "]"}.number());
    return out;
  }

  Pair pair() const {
    const auto v = tuple(2);
    return {v[0], v[1]};
  }

  Triple triple() const {
    const auto v = tuple(3);
    return {v[0], v[1], v[2]};
  }

  std::string nonEmptyString() const {
    if (!json.is_string() || json.get<std::string>().empty()) fail("must be a non-empty string");
    return json.get<std::string>();
  }
};

// A record keyed by exactly the channel names.
PoseChannels channels(const Node& node, bool positiveOnly) {
  node.object();
  PoseChannels out;
  for (int i = 0; i < channelCount; ++i) {
    const Node member = node[channelNames[i]];
    out.values[i] = positiveOnly ? member.positive() : member.number();
  }
  for (const auto& [key, value] : node.json.items())
    if (!channelByName(key)) node.fail("has a key \"" + key + "\" that is not a pose channel");
  return out;
}

CatTuning::Cat parseCat(const Node& n) {
  CatTuning::Cat c;
  c.frontLeg = n["frontLeg"].pair();
  c.hindLeg = n["hindLeg"].pair();
  c.walkSpeed = n["walkSpeed"].number();
  c.stride = n["stride"].positive();
  c.stance = n["stance"].number();
  c.stepLift = n["stepLift"].number();
  c.turnRate = n["turnRate"].number();
  c.turnGain = n["turnGain"].number();
  c.speedSmooth = n["speedSmooth"].positive();
  c.turnSmooth = n["turnSmooth"].positive();
  c.groundSmooth = n["groundSmooth"].positive();
  c.arrive = n["arrive"].number();
  c.slowRadius = n["slowRadius"].number();
  c.minSpeed = n["minSpeed"].number();
  c.standUpDelay = n["standUpDelay"].number();
  c.energyDrain = n["energyDrain"].number();
  const Node segments = n["tailSegments"];
  const double s = segments.number();
  if (s != std::floor(s) || s < 2) segments.fail("must be an integer of at least 2");
  c.tailSegments = static_cast<int>(std::min(s, 1e6));
  c.tailSegment = n["tailSegment"].number();
  c.groundClear = n["groundClear"].number();
  c.maxDt = n["maxDt"].positive();
  return c;
}

CatTuning::Step parseStep(const Node& n) {
  CatTuning::Step s;
  s.swing = n["swing"].number();
  s.settleTime = n["settleTime"].positive();
  s.settle = n["settle"].number();
  s.moving = n["moving"].number();
  s.lift = n["lift"].number();
  s.liftPerSpeed = n["liftPerSpeed"].number();
  s.weightSmooth = n["weightSmooth"].positive();
  s.turnReach = n["turnReach"].number();
  s.raised = n["raised"].number();
  s.lateStart = n["lateStart"].number();
  s.perUnit = n["perUnit"].number();
  s.clearance = n["clearance"].number();
  s.obstacle = n["obstacle"].number();
  return s;
}

CatTuning::PerFoot perFoot(const Node& n) {
  CatTuning::PerFoot out{};
  for (int i = 0; i < 4; ++i) out[i] = n[footKeys[i]].number();
  return out;
}

CatTuning::Timer timer(const Node& n) {
  return {n["min"].number(), n["max"].number(), n["length"].number()};
}

CatTuning::Rig parseRig(const Node& n) {
  CatTuning::Rig r;
  r.frontLimb = n["frontLimb"].pair();
  r.hindLimb = n["hindLimb"].pair();
  r.paw = n["paw"].triple();
  r.hips = n["hips"].triple();
  r.belly = n["belly"].triple();
  r.chest = n["chest"].triple();
  r.head = n["head"].triple();
  r.muzzle = n["muzzle"].triple();
  r.tongue = n["tongue"].triple();
  r.neck = n["neck"].number();
  r.tailRoot = n["tailRoot"].number();
  r.tailTip = n["tailTip"].number();
  return r;
}

CatTuning::Tuning parseTuning(const Node& n) {
  CatTuning::Tuning t;
  t.CAT = parseCat(n["CAT"]);
  t.SMOOTH = channels(n["SMOOTH"], true);
  t.STEP = parseStep(n["STEP"]);
  t.FOOTFALL = perFoot(n["FOOTFALL"]);
  const Node bob = n["BOB"];
  t.BOB = {bob["hip"].number(), bob["shoulder"].number(), bob["roll"].number()};
  t.BLINK = timer(n["BLINK"]);
  const Node ear = n["EAR_TWITCH"];
  t.EAR_TWITCH = {ear["min"].number(), ear["max"].number(), ear["length"].number(),
                  ear["strength"].number()};
  t.TAIL_FLICK = timer(n["TAIL_FLICK"]);
  const Node shadow = n["SHADOW"];
  t.SHADOW = {shadow["length"].number(), shadow["width"].number(), shadow["fade"].number(),
              shadow["band"].number(), shadow["soft"].number()};
  t.RIG = parseRig(n["RIG"]);
  t.LICK_HZ = n["LICK_HZ"].number();
  t.KNEAD_HZ = n["KNEAD_HZ"].number();
  t.SCRATCH_HZ = n["SCRATCH_HZ"].number();
  t.WIGGLE_HZ = n["WIGGLE_HZ"].number();
  const Node planted = n["PLANTED_POSES"];
  if (!planted.json.is_array()) planted.fail("must be an array of pose names");
  for (size_t i = 0; i < planted.json.size(); ++i) {
    const Node item{planted.json[i], planted.path + "[" + std::to_string(i) + "]"};
    const auto pose = item.json.is_string() ? poseByName(item.json.get<std::string>()) : std::nullopt;
    if (!pose) item.fail("must be a pose name");
    t.PLANTED_POSES.push_back(*pose);
  }
  const Node softIk = n["SOFT_IK"];
  t.SOFT_IK = softIk.number();
  if (t.SOFT_IK < 0 || t.SOFT_IK >= 1) softIk.fail("must be at least 0 and below 1");
  t.GROUND_BLEND = n["GROUND_BLEND"].positive();
  return t;
}

CatTuning::Rect rect(const Node& n, bool withY) {
  return {n["x0"].number(), n["x1"].number(), n["z0"].number(), n["z1"].number(),
          withY ? n["y"].number() : 0.0};
}

CatTuning::Places parsePlaces(const Node& n) {
  CatTuning::Places p;
  const Node places = n["PLACES"].object();
  for (const auto& [name, value] : places.json.items()) {
    const Node place{value, places.path + "." + name};
    p.PLACES.push_back({name, place["surface"].nonEmptyString(), place["pos"].triple(),
                        place["heading"].number()});
  }
  const Node links = n["LINKS"];
  if (!links.json.is_array()) links.fail("must be an array");
  for (size_t i = 0; i < links.json.size(); ++i) {
    const Node link{links.json[i], links.path + "[" + std::to_string(i) + "]"};
    CatTuning::Link l{link["from"].nonEmptyString(), link["to"].nonEmptyString(),
                      link["start"].triple(), link["end"].triple(), link["edge"].number()};
    const Node final = link["final"];
    const std::string f = final.json.is_string() ? final.json.get<std::string>() : "";
    if (f != "stand" && f != "sit") final.fail("must be \"stand\" or \"sit\"");
    l.final = f == "sit" ? CatTuning::Final::sit : CatTuning::Final::stand;
    p.LINKS.push_back(l);
  }
  const Node jump = n["JUMP"];
  p.JUMP = {jump["prep"].positive(), jump["airSmooth"].positive(), jump["pouncePrep"].positive(),
            jump["pounceDistance"].number(), jump["hopRise"].number()};
  p.RUG = rect(n["RUG"], true);
  const Node floor = n["FLOOR"];
  p.FLOOR = {floor["y"].number(),      floor["zMin"].number(),  floor["zMax"].number(),
             floor["margin"].number(), floor["visible"].number(), floor["right"].number(),
             floor["detour"].pair(),   floor["via"].number(),   floor["viaFrom"].number()};
  const Node avoid = n["CATBED_AVOID"];
  p.CATBED_AVOID = {avoid["x"].number(), avoid["z"].number(), avoid["r"].number()};
  const Node ceilings = n["CEILINGS"];
  if (!ceilings.json.is_array()) ceilings.fail("must be an array");
  for (size_t i = 0; i < ceilings.json.size(); ++i)
    p.CEILINGS.push_back(rect(Node{ceilings.json[i], ceilings.path + "[" + std::to_string(i) + "]"}, true));
  const Node heights = n["SURFACE_Y"].object();
  for (const auto& [name, value] : heights.json.items())
    p.SURFACE_Y.push_back({name, Node{value, heights.path + "." + name}.number()});
  p.CAMERA_POINT = n["CAMERA_POINT"].triple();
  p.OUTSIDE_POINT = n["OUTSIDE_POINT"].triple();
  p.BOOKS_POINT = n["BOOKS_POINT"].triple();
  const Node bed = n["CATBED"];
  p.CATBED = {bed["x"].number(),   bed["z"].number(),       bed["outer"].number(),
              bed["inner"].number(), bed["rim"].number(), bed["cushion"].number(),
              bed["floor"].number()};
  return p;
}

CatTuning::FinalKey finalKey(const Node& n) {
  CatTuning::FinalKey k;
  k.hips = n["hips"].pair();
  k.sh = n["sh"].pair();
  const Node feet = n["feet"];
  for (int i = 0; i < 4; ++i) k.feet[i] = feet[footKeys[i]].pair();
  return k;
}

CatTuning::Jumps parseJumps(const Node& n) {
  CatTuning::Jumps j;
  const Node c = n["CHOREO"];
  j.CHOREO.stepLift = c["stepLift"].number();
  j.CHOREO.stepLiftMax = c["stepLiftMax"].number();
  j.CHOREO.stepMin = c["stepMin"].number();
  j.CHOREO.contact = c["contact"].number();
  j.CHOREO.settle = c["settle"].positive();
  const Node up = c["up"];
  j.CHOREO.up = {up["push"].number(), up["reachBase"].number(), up["reachPerRise"].number(),
                 up["pull"].number()};
  const Node down = c["down"];
  j.CHOREO.down = {down["lean"].number(), down["fallBase"].number(), down["fallPerDrop"].number(),
                   down["compress"].number()};
  const Node hop = c["hop"];
  j.CHOREO.hop = {hop["push"].number(),     hop["airBase"].number(), hop["airPerDistance"].number(),
                  hop["reach"].number(),    hop["compress"].number(), hop["apex"].number(),
                  hop["pounceApex"].number()};
  j.FEET_SIDE = perFoot(n["FEET_SIDE"]);
  const Node final = n["FINAL"];
  j.stand = finalKey(final["stand"]);
  j.sit = finalKey(final["sit"]);
  return j;
}

// Places the routines rely on, in the order the cross-check reports them.
constexpr std::array<std::string_view, 12> requiredPlaces = {
    "bed", "books", "catbed", "desk", "front", "rug", "rugHunt", "sill",
    "hideHead", "hideHeadDoor", "hideFoot", "hideFootDoor"};

void crossCheck(const CatTuning& t) {
  std::vector<std::string> missing;
  for (std::string_view name : requiredPlaces)
    if (!t.places.place(name)) missing.emplace_back(name);
  const auto hasHeight = [&](const std::string& surface) {
    return surface == "floor" || t.places.surfaceY(surface) != nullptr;
  };
  for (const auto& place : t.places.PLACES)
    if (!hasHeight(place.surface)) missing.push_back("the height of " + place.surface);
  for (const auto& link : t.places.LINKS) {
    if (!hasHeight(link.from)) missing.push_back("the height of " + link.from);
    if (!hasHeight(link.to)) missing.push_back("the height of " + link.to);
  }
  if (missing.empty()) return;
  std::string message = "cat config is missing ";
  for (size_t i = 0; i < missing.size(); ++i) message += (i ? ", " : "") + missing[i];
  throw CatTuningError(message);
}

}  // namespace

std::string_view channelName(Channel channel) { return channelNames[static_cast<int>(channel)]; }

std::optional<Channel> channelByName(std::string_view name) {
  for (int i = 0; i < channelCount; ++i)
    if (channelNames[i] == name) return static_cast<Channel>(i);
  return std::nullopt;
}

std::string_view poseName(Pose pose) { return poseNames[static_cast<int>(pose)]; }

std::optional<Pose> poseByName(std::string_view name) {
  for (int i = 0; i < poseCount; ++i)
    if (poseNames[i] == name) return static_cast<Pose>(i);
  return std::nullopt;
}

const CatTuning::Place* CatTuning::Places::place(std::string_view name) const {
  for (const auto& p : PLACES)
    if (p.name == name) return &p;
  return nullptr;
}

const CatTuning::SurfaceHeight* CatTuning::Places::surfaceY(std::string_view name) const {
  for (const auto& s : SURFACE_Y)
    if (s.name == name) return &s;
  return nullptr;
}

bool CatTuning::planted(Pose p) const {
  for (Pose q : tuning.PLANTED_POSES)
    if (q == p) return true;
  return false;
}

CatTuning parseCatTuning(const nlohmann::ordered_json& file) {
  const Node root{file, ""};
  if (!file.is_object()) throw CatTuningError("cat.json must be an object");
  CatTuning t;
  t.tuning = parseTuning(root["tuning"]);
  const Node poses = root["poses"].object();
  for (int i = 0; i < poseCount; ++i) t.poses[i] = channels(poses[poseNames[i]], false);
  for (const auto& [key, value] : poses.json.items())
    if (!poseByName(key)) poses.fail("has a key \"" + key + "\" that is not a pose name");
  const Node yawn = root["yawn"].object();
  for (const auto& [key, value] : yawn.json.items()) {
    const auto channel = channelByName(key);
    if (!channel) yawn.fail("has a key \"" + key + "\" that is not a pose channel");
    t.yawn.set(*channel, Node{value, "yawn." + key}.number());
  }
  t.places = parsePlaces(root["places"]);
  t.jumps = parseJumps(root["jumps"]);
  crossCheck(t);
  return t;
}

}  // namespace nook
