// The cat's skeleton for one drawn frame, evaluated from the smoothed channels: hip and shoulder
// points, spine frames, neck and head, four legs with a soft two-bone reach, and the tail chain.
// Everything is in the cat's local frame (x forward, y up, z left), root point at the origin.
#pragma once

#include <array>
#include <vector>

#include "cat/cat_state.h"
#include "content/cat_tuning.h"

namespace nook {

// Three axes: 0 forward along the body, 1 up, 2 to the left.
using BodyFrame = std::array<Vec3, 3>;

struct LegBones {
  Vec3 root{}, joint{}, ankle{};
};

struct CatSkeleton {
  Vec3 hip{}, shoulder{};
  BodyFrame hipFrame{}, bellyFrame{}, chestFrame{};  // D, P and F
  double breath = 1;                                 // scale of belly and chest girth
  Vec3 neckBase{};
  Vec3 head{};
  BodyFrame headFrame{};  // forward f, up g, side q
  double eyeOpen = 1, mouth = 0;
  bool tongue = false;
  std::array<LegBones, footCount> legs{};  // fl, fr, hl, hr
  std::vector<Vec3> tail;                  // tailSegments + 1 points; segment i carries k = i/(N-1)
  Vec3 bodyMiddle{};                       // shadow anchor
  Vec3 groundDirection{};
  double earBack = 0;
  std::array<double, 2> earTwitch{};
};

// Solves one leg from its root to foot point T with bone lengths (a, b): exact up to
// SOFT_IK of the full length, softened beyond so the leg never locks straight.
enum class LegEnd { front, hind };
Vec3 softIK(const Vec3& root, const Vec3& foot, const Pair& bones, double softIk, LegEnd end);

CatSkeleton evaluateSkeleton(const CatState& cat, const CatTuning& tuning);

}  // namespace nook
