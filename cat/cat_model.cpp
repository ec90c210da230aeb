/*
 * Builds the drawable cat from a skeleton. LocalBuilder first collects ellipsoids in the cat's
 * local frame, sized from the RIG tuning, with breath thickening the belly and chest. Ears, legs,
 * paws and a tapering tail follow. Every ellipsoid centre and axis, each ear point, the head and
 * the shadow anchor are then moved into room coordinates using the cat's position and heading.
 */
#include "cat/cat_model.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "cat/cat_frame.h"

namespace nook {

namespace {

// Builds primitives in the cat's local frame; everything is moved into the room at the end.
struct LocalBuilder {
  std::vector<CatEllipsoid> prims;

  void ellipsoid(CatPart part, const Vec3& c, const BodyFrame& axes, const Vec3& r) {
    CatEllipsoid e;
    e.part = part;
    e.c = c;
    e.axes = axes;
    e.r = r;
    prims.push_back(e);
  }

  // A limb or tail piece from a to b of thickness w.
  void segment(CatPart part, const Vec3& a, const Vec3& b, double w) {
    // The first axis runs along the segment, and its radius adds half the width, so a 6 long piece
    // of width 1 gets 3.5 and reaches 0.5 past each end.
    const Vec3 d = normalizeOrZero(b - a);
    // The side axis crosses with up unless the segment is nearly vertical (|d.y| at least 0.92),
    // where crossing with x avoids a near-zero result.
    const Vec3 t = std::abs(d.y) < 0.92 ? normalizeOrZero(glm::cross(d, Vec3(0, 1, 0)))
                                        : normalizeOrZero(glm::cross(d, Vec3(1, 0, 0)));
    ellipsoid(part, (a + b) * 0.5, {d, glm::cross(t, d), t}, {glm::length(b - a) / 2 + 0.5 * w, w, w});
  }
};

}  // namespace

CatModel buildCatModel(const CatState& cat, const CatSkeleton& sk, const CatTuning& tuning) {
  const auto& rig = tuning.tuning.RIG;
  const BodyFrame& D = sk.hipFrame;
  const BodyFrame& P = sk.bellyFrame;
  const BodyFrame& F = sk.chestFrame;
  const Vec3& C = sk.head;
  const Vec3& f = sk.headFrame[0];
  const Vec3& g = sk.headFrame[1];
  const Vec3& q = sk.headFrame[2];
  const double b = sk.breath;

  LocalBuilder local;
  local.ellipsoid(CatPart::hips, sk.hip + 0.3 * D[0] + 0.15 * D[1], D, rig.hips);
  local.ellipsoid(CatPart::belly, (sk.hip + sk.shoulder) * 0.5 - 0.15 * P[1], P,
                  {rig.belly.x, rig.belly.y * b, rig.belly.z * b});
  local.ellipsoid(CatPart::chest, sk.shoulder - 0.6 * F[0] + 0.1 * F[1], F,
                  {rig.chest.x, rig.chest.y * b, rig.chest.z * b});
  local.segment(CatPart::neck, sk.shoulder + 0.6 * F[0] + 0.7 * F[1], C - 0.6 * f - 0.3 * g, rig.neck);
  local.ellipsoid(CatPart::head, C, sk.headFrame, rig.head);
  // Eye and mouth openness go on the primitive just appended.
  local.prims.back().eye = sk.eyeOpen;
  local.ellipsoid(CatPart::muzzle, C + 1.75 * f - 0.6 * g, sk.headFrame, rig.muzzle);
  local.prims.back().mouth = sk.mouth;
  // The tongue primitive is added only while sk.tongue is set, so the ellipsoid count changes.
  if (sk.tongue) local.ellipsoid(CatPart::tongue, C + 2.6 * f - 1.05 * g, sk.headFrame, rig.tongue);

  std::array<CatEar, 2> ears{};
  for (int side = 0; side < 2; ++side) {
    // sigma is +1 for ear 0 and -1 for ear 1, mirroring the ear across the head's q axis.
    const double sigma = side == 0 ? 1 : -1;
    const double e = sk.earBack + sk.earTwitch[side];
    // A larger e lowers the tip and pushes it outward and back: at e = 0 the tip is 3.4 along g,
    // 1.75 out, 0.1 back; at e = 1 it is 2.6, 2.35 and 1.3.
    ears[side].v = {C + 1.5 * g + 0.45 * sigma * q + 0.4 * f, C + 1.2 * g + 1.85 * sigma * q - 0.25 * f,
                    C + (3.4 - 0.8 * e) * g + sigma * (1.75 + 0.6 * e) * q - (0.1 + 1.2 * e) * f};
    ears[side].front = f;
  }

  for (int leg = 0; leg < footCount; ++leg) {
    const bool front = isFront(leg);
    const LegBones& bones = sk.legs[leg];
    const Pair& limb = front ? rig.frontLimb : rig.hindLimb;
    local.segment(front ? CatPart::upperarm : CatPart::thigh, bones.root, bones.joint, limb[0]);
    local.segment(CatPart::shin, bones.joint, bones.ankle, limb[1]);
    // Paw axes stay fixed to the cat's frame and do not follow the shin.
    local.ellipsoid(CatPart::paw, bones.ankle + Vec3(0.3, 0, 0), {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)},
                    rig.paw);
  }

  const int segments = static_cast<int>(sk.tail.size()) - 1;
  for (int i = 0; i < segments; ++i) {
    // k runs 0 at the root to 1 at the tip and blends the thickness; 5 tail points give 4 segments
    // with k of 0, 1/3, 2/3 and 1.
    const double k = segments > 1 ? static_cast<double>(i) / (segments - 1) : 0.0;
    local.segment(CatPart::tail, sk.tail[i], sk.tail[i + 1], rig.tailRoot + (rig.tailTip - rig.tailRoot) * k);
    local.prims.back().k = k;
  }

  CatModel model;
  const Vec3& p = cat.pos;
  const double h = cat.heading;
  model.ellipsoids = std::move(local.prims);
  for (CatEllipsoid& e : model.ellipsoids) {
    e.c = localToRoom(p, h, e.c);
    for (Vec3& axis : e.axes) axis = localDirectionToRoom(h, axis);
  }
  for (CatEar& ear : ears) {
    for (Vec3& v : ear.v) v = localToRoom(p, h, v);
    ear.front = localDirectionToRoom(h, ear.front);
  }
  model.ears = ears;
  model.head = localToRoom(p, h, C);
  // Local y 0 puts the shadow centre at the root's height under the body middle.
  model.shadow.center = localToRoom(p, h, Vec3(sk.bodyMiddle.x, 0, sk.bodyMiddle.z));
  model.shadow.dir = normalizeOrZero(localDirectionToRoom(h, sk.groundDirection));
  // The side is perpendicular to the ground direction and to room up, which is -y.
  model.shadow.side = normalizeOrZero(glm::cross(model.shadow.dir, Vec3(0, -1, 0)));
  model.ground = cat.shadowGround;
  return model;
}

}  // namespace nook
