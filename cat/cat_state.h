// The cat's live record and the records its update passes around: plan steps, step outputs,
// feet, timers and jump runs. Room coordinates (y down) unless a field says "local" (the cat's
// frame: x forward, y up, z left). Times are seconds of cat time, angles radians.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/cat_tuning.h"

namespace nook {

using Vec3 = glm::dvec3;

enum class Foot : int { fl, fr, hl, hr };
inline constexpr int footCount = 4;
inline bool isFront(int foot) { return foot < 2; }

// A foot in flight. Phase swings follow the gait clock; timed swings follow their own time.
struct FootSwing {
  Vec3 from{};
  double start = 0;
  bool timed = false;
  double t = 0;
  std::optional<double> lockY;  // landing height, fixed once the swing is half done
  std::optional<double> extra;  // lift over an obstacle between the ends, once computed
};

struct FootState {
  std::optional<Vec3> planted;
  std::optional<FootSwing> swing;
  std::optional<Vec3> current;
  Vec3 last{};
  double w = 0, wVel = 0;  // plant weight 0..1 and its spring velocity
};

struct EventTimer {
  double wait = 0;
  double t = -1;  // seconds since the last firing; -1 before the first
  double min = 0, max = 0;
};

struct CatTimers {
  EventTimer blink, ear, flick;
};

struct SwingAmounts {
  double front = 0, hind = 0;
};

struct GaitState {
  double phase = 0, amp = 0;
};

struct ChannelState {
  PoseChannels values, velocities;
};

enum class StepType { walk, face, spin, jump, act };
std::string_view stepTypeName(StepType type);

enum class Act {
  sit,
  sleep,
  wake,
  yawn,
  stretch,
  loaf,
  sunbathe,
  washFace,
  groomFlank,
  sitStare,
  lookAround,
  scratchEar,
  knead,
  hunt,
  sniff,
  peek
};
inline constexpr int actCount = 16;
std::string_view actName(Act act);
std::optional<Act> actByName(std::string_view name);

enum class Routine {
  sleep,
  stare,
  window,
  desk,
  sunbathe,
  hunt,
  explore,
  bed,
  groom,
  scratch,
  books,
  stretch,
  hide,
  rest
};
inline constexpr int routineCount = 14;
std::string_view routineName(Routine routine);
std::optional<Routine> routineByName(std::string_view name);

enum class JumpKind { up, down, hop };

// One foot of a jump key: forward, up and side relative to the take-off root.
struct JumpFoot {
  double forward = 0, up = 0, side = 0;
  bool planted = false;
};

// Hips and shoulders are (forward, up) relative to the take-off root and ground.
struct JumpKey {
  double t = 0;
  Pose pose = Pose::STAND;
  glm::dvec2 hips{}, sh{};
  std::array<JumpFoot, footCount> feet{};
};

struct JumpRun {
  Vec3 from{};
  double fromGround = 0, toGround = 0;
  double rise = 0;  // positive when jumping up
  double length = 0;
  JumpKind kind = JumpKind::hop;
  std::vector<JumpKey> keys;
  double total = 0;
};

// One step of a plan. A flat record: each step type reads only its own members.
struct PlanStep {
  StepType type = StepType::act;
  // walk (x and z of `to`) and jump
  Vec3 to{};
  bool arrived = false;
  // face
  double heading = 0;
  Pose pose = Pose::STAND;
  // spin
  double turns = 0, turned = 0;
  // jump
  double edge = 0;
  CatTuning::Final final = CatTuning::Final::stand;
  double prep = 0;
  std::string surface;
  bool pounce = false;
  std::optional<JumpRun> run;
  // act
  Act act = Act::sit;
  double dur = 0;
  std::optional<Vec3> target;
  int side = 0;  // +1 or -1 once drawn
  std::optional<Vec3> lookAt;
  bool lookAtCamera = false;  // the look target is the live camera point, not `lookAt`
  std::optional<double> lookUntil;
};

struct DirectChannels {
  double hipF = 0, hipU = 0, shU = 0, spine = 0;
};

// What a running step asks of the body for one update.
struct StepOutput {
  Pose pose = Pose::STAND;
  ChannelOverrides set;
  std::optional<Vec3> look;
  std::optional<DirectChannels> direct;
  std::optional<std::array<Vec3, footCount>> feet;  // local feet, jumps only
  bool fast = false;
  bool done = false;
};

struct LastJump {
  std::string surface;
  JumpRun run;
};

// A fault inside the cat's planning or moving ("cat place rug is missing"); it aborts the update
// of that frame and the frame loop reports it.
struct CatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CatState {
  Vec3 pos{};
  double heading = 0;
  std::string surface;
  bool grounded = true;
  double groundW = 1, groundWVel = 0, groundVel = 0, shadowGround = 0;
  ChannelState params;
  double time = 0;
  double speed = 0, speedVel = 0, omega = 0, omegaVel = 0;
  GaitState gait;
  double gaitVel = 0;
  std::array<FootState, footCount> feet{};
  std::array<Vec3, footCount> footLocal{};
  SwingAmounts swing;
  double blink = 0;
  std::array<double, 2> earTwitch{};  // left ear first
  double flick = 0;
  CatTimers timers;
  int earSide = 0;
  double crawl = 0;
  double energy = 0.6;
  std::deque<PlanStep> plan;
  std::optional<PlanStep> step;
  double stepT = 0;
  StepType prevType = StepType::act;
  Routine routine = Routine::sleep;
  std::optional<Routine> request;
  Vec3 headPos{};
  std::optional<LastJump> lastJump;
};

}  // namespace nook
