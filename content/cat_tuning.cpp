// Structural validation of "cat.json" and its cross-check of places and surface heights.
// Every member named here is required; unknown members are dropped. Messages name the member
// by its path inside the file ("cat.json: tuning.CAT.stride: must be greater than 0").
#include "content/cat_tuning.h"

#include <cmath>
#include <cstdint>

namespace nook {

namespace {

// Indexed by Channel value, in both channelName and channelByName, so this list must follow the
// enumeration's order.
constexpr std::array<std::string_view, channelCount> channelNames = {
    "spine",   "hipF",      "hipU",     "shU",     "curl",      "roll",  "neckPitch", "neckLen",
    "headYaw", "headPitch", "headRoll", "earBack", "eyeOpen",   "mouth", "tailPitch", "tailCurve",
    "tailYaw", "tailWrap",  "tailSway", "flf",     "fls",       "flu",   "frf",       "frs",
    "fru",     "hlf",       "hls",      "hlu",     "hrf",       "hrs",   "hru",       "lick",
    "knead",   "scratch",   "wiggle",   "breath",  "breathRate"};

// Indexed by Pose value the same way, so the order must match the enumeration.
constexpr std::array<std::string_view, poseCount> poseNames = {
    "STAND",        "WALK",      "SIT",       "LOAF",     "CURL",       "SIDE",      "CROUCH", "STRETCH_FRONT",
    "STRETCH_BACK", "JUMP_PREP", "JUMP_PUSH", "JUMP_FLY", "JUMP_REACH", "JUMP_LAND", "KNEAD"};

// The order fl, fr, hl, hr fixes the index of each foot in every per-foot array parsed here.
constexpr std::array<std::string_view, 4> footKeys = {"fl", "fr", "hl", "hr"};

using Node = JsonNode;

const Range positive = Range::positive();

// Reads a two-number vector as a Pair of x and y.
Pair pair(const Node& n) {
  const glm::dvec2 v = n.vec2();
  return {v.x, v.y};
}

// A record keyed by exactly the channel names.
PoseChannels channels(const Node& node, Range range) {
  node.object();
  PoseChannels out;
  // Reads each channel by its enumeration index, within `range`.
  for (int i = 0; i < channelCount; ++i) out.values[i] = node[channelNames[i]].number(range);
  // Then rejects any key that does not name a channel, so a mistyped channel fails instead of
  // being silently ignored.
  node.eachMember([&](const std::string& key, const Node&) {
    if (!channelByName(key)) node.fail("has a key \"" + key + "\" that is not a pose channel");
  });
  return out;
}

CatTuning::Cat parseCat(const Node& n) {
  CatTuning::Cat c;
  c.frontLeg = pair(n["frontLeg"]);
  c.hindLeg = pair(n["hindLeg"]);
  c.walkSpeed = n["walkSpeed"].number();
  // stride and the three smoothing values must be positive.
  c.stride = n["stride"].number(positive);
  c.stance = n["stance"].number();
  c.stepLift = n["stepLift"].number();
  c.turnRate = n["turnRate"].number();
  c.turnGain = n["turnGain"].number();
  c.speedSmooth = n["speedSmooth"].number(positive);
  c.turnSmooth = n["turnSmooth"].number(positive);
  c.groundSmooth = n["groundSmooth"].number(positive);
  c.arrive = n["arrive"].number();
  c.slowRadius = n["slowRadius"].number();
  c.minSpeed = n["minSpeed"].number();
  c.standUpDelay = n["standUpDelay"].number();
  c.energyDrain = n["energyDrain"].number();
  // The tail needs at least two segments, and the count is capped at a million.
  c.tailSegments = static_cast<int>(n["tailSegments"].integer(2, 1000000));
  c.tailSegment = n["tailSegment"].number();
  c.groundClear = n["groundClear"].number();
  c.maxDt = n["maxDt"].number(positive);
  return c;
}

CatTuning::Step parseStep(const Node& n) {
  CatTuning::Step s;
  s.swing = n["swing"].number();
  s.settleTime = n["settleTime"].number(positive);
  s.settle = n["settle"].number();
  s.moving = n["moving"].number();
  s.lift = n["lift"].number();
  s.liftPerSpeed = n["liftPerSpeed"].number();
  s.weightSmooth = n["weightSmooth"].number(positive);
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
  // Reads one number per foot, keyed fl, fr, hl, hr.
  for (int i = 0; i < 4; ++i) out[i] = n[footKeys[i]].number();
  return out;
}

// min, max and length, in that order.
CatTuning::Timer timer(const Node& n) { return {n["min"].number(), n["max"].number(), n["length"].number()}; }

CatTuning::Rig parseRig(const Node& n) {
  CatTuning::Rig r;
  r.frontLimb = pair(n["frontLimb"]);
  r.hindLimb = pair(n["hindLimb"]);
  r.paw = n["paw"].vec3();
  r.hips = n["hips"].vec3();
  r.belly = n["belly"].vec3();
  r.chest = n["chest"].vec3();
  r.head = n["head"].vec3();
  r.muzzle = n["muzzle"].vec3();
  r.tongue = n["tongue"].vec3();
  r.neck = n["neck"].number();
  r.tailRoot = n["tailRoot"].number();
  r.tailTip = n["tailTip"].number();
  return r;
}

CatTuning::Tuning parseTuning(const Node& n) {
  CatTuning::Tuning t;
  t.CAT = parseCat(n["CAT"]);
  // Each smoothing channel must be positive, and extra keys are rejected.
  t.SMOOTH = channels(n["SMOOTH"], positive);
  t.STEP = parseStep(n["STEP"]);
  t.FOOTFALL = perFoot(n["FOOTFALL"]);
  const Node bob = n["BOB"];
  t.BOB = {bob["hip"].number(), bob["shoulder"].number(), bob["roll"].number()};
  t.BLINK = timer(n["BLINK"]);
  const Node ear = n["EAR_TWITCH"];
  t.EAR_TWITCH = {ear["min"].number(), ear["max"].number(), ear["length"].number(), ear["strength"].number()};
  t.TAIL_FLICK = timer(n["TAIL_FLICK"]);
  const Node shadow = n["SHADOW"];
  t.SHADOW = {shadow["length"].number(), shadow["width"].number(), shadow["fade"].number(), shadow["band"].number(),
              shadow["soft"].number()};
  t.RIG = parseRig(n["RIG"]);
  t.LICK_HZ = n["LICK_HZ"].number();
  t.KNEAD_HZ = n["KNEAD_HZ"].number();
  t.SCRATCH_HZ = n["SCRATCH_HZ"].number();
  t.WIGGLE_HZ = n["WIGGLE_HZ"].number();
  // Each entry must name a pose; the list may be empty.
  n["PLANTED_POSES"].eachItem(0, SIZE_MAX, [&](std::size_t, const Node& item) {
    const auto pose = poseByName(item.text());
    if (!pose) item.fail("must be a pose name");
    t.PLANTED_POSES.push_back(*pose);
  });
  // SOFT_IK is limited to [0, 1): 1 itself is rejected.
  t.SOFT_IK = n["SOFT_IK"].number({.low = 0, .high = 1, .highOpen = true});
  t.GROUND_BLEND = n["GROUND_BLEND"].number(positive);
  return t;
}

// withY is true at both call sites here. Without it, y is 0.
CatTuning::Rect rect(const Node& n, bool withY) {
  return {n["x0"].number(), n["x1"].number(), n["z0"].number(), n["z1"].number(), withY ? n["y"].number() : 0.0};
}

CatTuning::Places parsePlaces(const Node& n) {
  CatTuning::Places p;
  // PLACES keep the file's member order, and place() returns the first with a given name.
  n["PLACES"].eachMember([&](const std::string& name, const Node& place) {
    place.object();
    p.PLACES.push_back({name, place["surface"].text(), place["pos"].vec3(), place["heading"].number()});
  });
  n["LINKS"].eachItem(0, SIZE_MAX, [&](std::size_t, const Node& link) {
    CatTuning::Link l{link["from"].text(), link["to"].text(), link["start"].vec3(), link["end"].vec3(),
                      link["edge"].number()};
    // Only "stand" and "sit" are accepted, and anything other than "sit" maps to stand.
    l.final = link["final"].oneOf({"stand", "sit"}) == "sit" ? CatTuning::Final::sit : CatTuning::Final::stand;
    p.LINKS.push_back(l);
  });
  const Node jump = n["JUMP"];
  // The prep times and airSmooth must be positive. pounceDistance and hopRise may take any number.
  p.JUMP = {jump["prep"].number(positive), jump["airSmooth"].number(positive), jump["pouncePrep"].number(positive),
            jump["pounceDistance"].number(), jump["hopRise"].number()};
  p.RUG = rect(n["RUG"], true);
  const Node floor = n["FLOOR"];
  p.FLOOR = {floor["y"].number(),      floor["zMin"].number(),    floor["zMax"].number(),
             floor["margin"].number(), floor["visible"].number(), floor["right"].number(),
             pair(floor["detour"]),    floor["via"].number(),     floor["viaFrom"].number()};
  const Node avoid = n["CATBED_AVOID"];
  p.CATBED_AVOID = {avoid["x"].number(), avoid["z"].number(), avoid["r"].number()};
  n["CEILINGS"].eachItem(0, SIZE_MAX, [&](std::size_t, const Node& c) { p.CEILINGS.push_back(rect(c, true)); });
  // Surface heights are looked up by name later: by bodyGround and footGround for surfaces other
  // than "floor", and by crossCheck.
  n["SURFACE_Y"].eachMember([&](const std::string& name, const Node& y) { p.SURFACE_Y.push_back({name, y.number()}); });
  p.CAMERA_POINT = n["CAMERA_POINT"].vec3();
  p.OUTSIDE_POINT = n["OUTSIDE_POINT"].vec3();
  p.BOOKS_POINT = n["BOOKS_POINT"].vec3();
  const Node bed = n["CATBED"];
  p.CATBED = {bed["x"].number(),   bed["z"].number(),       bed["outer"].number(), bed["inner"].number(),
              bed["rim"].number(), bed["cushion"].number(), bed["floor"].number()};
  return p;
}

CatTuning::FinalKey finalKey(const Node& n) {
  CatTuning::FinalKey k;
  k.hips = pair(n["hips"]);
  k.sh = pair(n["sh"]);
  const Node feet = n["feet"];
  for (int i = 0; i < 4; ++i) k.feet[i] = pair(feet[footKeys[i]]);
  return k;
}

CatTuning::Jumps parseJumps(const Node& n) {
  CatTuning::Jumps j;
  const Node c = n["CHOREO"];
  j.CHOREO.stepLift = c["stepLift"].number();
  j.CHOREO.stepLiftMax = c["stepLiftMax"].number();
  j.CHOREO.stepMin = c["stepMin"].number();
  j.CHOREO.contact = c["contact"].number();
  j.CHOREO.settle = c["settle"].number(positive);
  const Node up = c["up"];
  j.CHOREO.up = {up["push"].number(), up["reachBase"].number(), up["reachPerRise"].number(), up["pull"].number()};
  const Node down = c["down"];
  j.CHOREO.down = {down["lean"].number(), down["fallBase"].number(), down["fallPerDrop"].number(),
                   down["compress"].number()};
  const Node hop = c["hop"];
  j.CHOREO.hop = {hop["push"].number(),      hop["airBase"].number(),  hop["airPerDistance"].number(),
                  hop["reach"].number(),     hop["compress"].number(), hop["apex"].number(),
                  hop["pounceApex"].number()};
  j.FEET_SIDE = perFoot(n["FEET_SIDE"]);
  const Node final = n["FINAL"];
  j.stand = finalKey(final["stand"]);
  j.sit = finalKey(final["sit"]);
  return j;
}

// Places the routines rely on, in the order the cross-check reports them.
constexpr std::array<std::string_view, 12> requiredPlaces = {"bed",      "books",        "catbed",   "desk",
                                                             "front",    "rug",          "rugHunt",  "sill",
                                                             "hideHead", "hideHeadDoor", "hideFoot", "hideFootDoor"};

// Collects every gap before throwing, so one message lists them all, for example "cat config is
// missing sill, the height of <surface>".
void crossCheck(const CatTuning& t) {
  std::vector<std::string> missing;
  for (std::string_view name : requiredPlaces)
    if (!t.places.place(name)) missing.emplace_back(name);
  const auto hasHeight = [&](const std::string& surface) {
    // The floor needs no entry, because its height comes from the floor, rug and basket geometry.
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
  throw ContentError(message);
}

}  // namespace

// Indexes the name table directly; the channel must lie within channelCount.
std::string_view channelName(Channel channel) { return channelNames[static_cast<int>(channel)]; }

// Linear lookup. Returns none for an unknown name, which callers turn into a validation failure.
std::optional<Channel> channelByName(std::string_view name) {
  for (int i = 0; i < channelCount; ++i)
    if (channelNames[i] == name) return static_cast<Channel>(i);
  return std::nullopt;
}

std::optional<Pose> poseByName(std::string_view name) {
  for (int i = 0; i < poseCount; ++i)
    if (poseNames[i] == name) return static_cast<Pose>(i);
  return std::nullopt;
}

// Linear lookup that returns the first place with this name, or null.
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

// True when the pose is listed in PLANTED_POSES.
bool CatTuning::planted(Pose p) const {
  for (Pose q : tuning.PLANTED_POSES)
    if (q == p) return true;
  return false;
}

CatTuning parseCatTuning(const Json& file, std::string_view fileName) {
  const Node root = Node::root(file, fileName);
  root.object();
  CatTuning t;
  t.tuning = parseTuning(root["tuning"]);
  const Node poses = root["poses"];
  poses.object();
  // Every pose name is read in enumeration order, with channel values of any range. Keys that are
  // not poses are then rejected.
  for (int i = 0; i < poseCount; ++i) t.poses[i] = channels(poses[poseNames[i]], Range::any());
  poses.eachMember([&](const std::string& key, const Node&) {
    if (!poseByName(key)) poses.fail("has a key \"" + key + "\" that is not a pose name");
  });
  // yawn may list any subset of channels; only the listed ones are set.
  root["yawn"].eachMember([&](const std::string& key, const Node& value) {
    const auto channel = channelByName(key);
    if (!channel) value.fail("is not a pose channel");
    t.yawn.set(*channel, value.number());
  });
  t.places = parsePlaces(root["places"]);
  t.jumps = parseJumps(root["jumps"]);
  // The cross-check runs last, so structural errors in any section are reported before missing
  // places or heights.
  crossCheck(t);
  return t;
}

}  // namespace nook
