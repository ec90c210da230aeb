// The cat tuning file "cat.json" parsed into plain records: the rig, gait and body constants,
// the 15 poses over the 37 pose channels, the yawn overlay, the walkable model of the room
// (places, surfaces, links, floor and basket) and the jump choreography constants.
// Room coordinates throughout (x right, y down, z forward); times in seconds, angles in radians.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "content/json_check.h"

namespace nook {

// The 37 pose channels in their fixed order.
enum class Channel : int {
  spine,
  hipF,
  hipU,
  shU,
  curl,
  roll,
  neckPitch,
  neckLen,
  headYaw,
  headPitch,
  headRoll,
  earBack,
  eyeOpen,
  mouth,
  tailPitch,
  tailCurve,
  tailYaw,
  tailWrap,
  tailSway,
  flf,
  fls,
  flu,
  frf,
  frs,
  fru,
  hlf,
  hls,
  hlu,
  hrf,
  hrs,
  hru,
  lick,
  knead,
  scratch,
  wiggle,
  breath,
  breathRate
};
inline constexpr int channelCount = 37;

std::string_view channelName(Channel channel);
std::optional<Channel> channelByName(std::string_view name);

// A complete value for every channel.
struct PoseChannels {
  std::array<double, channelCount> values{};
  double& operator[](Channel c) { return values[static_cast<int>(c)]; }
  double operator[](Channel c) const { return values[static_cast<int>(c)]; }
};

// A partial channel record: only the channels marked in `has` carry a value.
struct ChannelOverrides {
  std::array<double, channelCount> values{};
  std::bitset<channelCount> has;
  void set(Channel c, double v) {
    values[static_cast<int>(c)] = v;
    has.set(static_cast<int>(c));
  }
  // Lays every marked channel over `target`.
  void applyTo(PoseChannels& target) const {
    for (int i = 0; i < channelCount; ++i)
      if (has.test(i)) target.values[i] = values[i];
  }
};

enum class Pose : int {
  STAND,
  WALK,
  SIT,
  LOAF,
  CURL,
  SIDE,
  CROUCH,
  STRETCH_FRONT,
  STRETCH_BACK,
  JUMP_PREP,
  JUMP_PUSH,
  JUMP_FLY,
  JUMP_REACH,
  JUMP_LAND,
  KNEAD
};
inline constexpr int poseCount = 15;

std::string_view poseName(Pose pose);
std::optional<Pose> poseByName(std::string_view name);

using Pair = std::array<double, 2>;
using Triple = glm::dvec3;

struct CatTuning {
  struct Cat {
    Pair frontLeg{}, hindLeg{};
    double walkSpeed = 0, stride = 0, stance = 0, stepLift = 0, turnRate = 0, turnGain = 0;
    double speedSmooth = 0, turnSmooth = 0, groundSmooth = 0, arrive = 0, slowRadius = 0;
    double minSpeed = 0, standUpDelay = 0, energyDrain = 0;
    int tailSegments = 0;
    double tailSegment = 0, groundClear = 0, maxDt = 0;
  };
  struct Step {
    double swing = 0, settleTime = 0, settle = 0, moving = 0, lift = 0, liftPerSpeed = 0;
    double weightSmooth = 0, turnReach = 0, raised = 0, lateStart = 0, perUnit = 0;
    double clearance = 0, obstacle = 0;
  };
  // Per-foot values indexed fl, fr, hl, hr.
  using PerFoot = std::array<double, 4>;
  struct Bob {
    double hip = 0, shoulder = 0, roll = 0;
  };
  struct Timer {
    double min = 0, max = 0, length = 0;
  };
  struct EarTwitch {
    double min = 0, max = 0, length = 0, strength = 0;
  };
  struct Shadow {
    double length = 0, width = 0, fade = 0, band = 0, soft = 0;
  };
  struct Rig {
    Pair frontLimb{}, hindLimb{};
    Triple paw{}, hips{}, belly{}, chest{}, head{}, muzzle{}, tongue{};
    double neck = 0, tailRoot = 0, tailTip = 0;
  };
  struct Tuning {
    Cat CAT;
    PoseChannels SMOOTH;
    Step STEP;
    PerFoot FOOTFALL{};
    Bob BOB;
    Timer BLINK;
    EarTwitch EAR_TWITCH;
    Timer TAIL_FLICK;
    Shadow SHADOW;
    Rig RIG;
    double LICK_HZ = 0, KNEAD_HZ = 0, SCRATCH_HZ = 0, WIGGLE_HZ = 0;
    std::vector<Pose> PLANTED_POSES;
    double SOFT_IK = 0, GROUND_BLEND = 0;
  };

  struct Place {
    std::string name, surface;
    Triple pos{};
    double heading = 0;
  };
  enum class Final { stand, sit };
  struct Link {
    std::string from, to;
    Triple start{}, end{};
    double edge = 0;
    Final final = Final::stand;
  };
  struct Jump {
    double prep = 0, airSmooth = 0, pouncePrep = 0, pounceDistance = 0, hopRise = 0;
  };
  struct Rect {
    double x0 = 0, x1 = 0, z0 = 0, z1 = 0, y = 0;
  };
  struct Floor {
    double y = 0, zMin = 0, zMax = 0, margin = 0, visible = 0, right = 0;
    Pair detour{};
    double via = 0, viaFrom = 0;
  };
  struct Circle {
    double x = 0, z = 0, r = 0;
  };
  struct Catbed {
    double x = 0, z = 0, outer = 0, inner = 0, rim = 0, cushion = 0, floor = 0;
  };
  struct SurfaceHeight {
    std::string name;
    double y = 0;
  };
  struct Places {
    std::vector<Place> PLACES;  // file order
    std::vector<Link> LINKS;    // file order
    Jump JUMP;
    Rect RUG;
    Floor FLOOR;
    Circle CATBED_AVOID;
    std::vector<Rect> CEILINGS;
    std::vector<SurfaceHeight> SURFACE_Y;
    Triple CAMERA_POINT{}, OUTSIDE_POINT{}, BOOKS_POINT{};
    Catbed CATBED;

    const Place* place(std::string_view name) const;
    const SurfaceHeight* surfaceY(std::string_view name) const;
  };

  struct Choreo {
    struct Up {
      double push = 0, reachBase = 0, reachPerRise = 0, pull = 0;
    };
    struct Down {
      double lean = 0, fallBase = 0, fallPerDrop = 0, compress = 0;
    };
    struct Hop {
      double push = 0, airBase = 0, airPerDistance = 0, reach = 0, compress = 0, apex = 0;
      double pounceApex = 0;
    };
    double stepLift = 0, stepLiftMax = 0, stepMin = 0, settle = 0, contact = 0;
    Up up;
    Down down;
    Hop hop;
  };
  // A final jump key: hips and shoulders (forward, up), feet (forward, side) indexed fl..hr.
  struct FinalKey {
    Pair hips{}, sh{};
    std::array<Pair, 4> feet{};
  };
  struct Jumps {
    Choreo CHOREO;
    PerFoot FEET_SIDE{};
    FinalKey stand, sit;  // the FINAL block
  };

  Tuning tuning;
  std::array<PoseChannels, poseCount> poses{};
  ChannelOverrides yawn;
  Places places;
  Jumps jumps;

  const PoseChannels& pose(Pose p) const { return poses[static_cast<int>(p)]; }
  bool planted(Pose p) const;
};

// Validates the decoded file and then cross-checks places and surfaces. Throws ContentError:
// a structural fault names the member by its path ("cat.json: tuning.CAT.stride: must be
// greater than 0"); a failed cross-check carries "cat config is missing " + the missing items.
CatTuning parseCatTuning(const Json& file, std::string_view fileName = "cat.json");

}  // namespace nook
