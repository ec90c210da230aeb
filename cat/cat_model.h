// The drawable cat for one frame: body primitives (stretched spheres and two ear triangles)
// placed from the skeleton, the head position and the anchor of the contact shadow. Plain CPU
// data in room coordinates (x right, y down, z forward); the renderer owns the meshes.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "cat/cat_skeleton.h"
#include "cat/cat_state.h"
#include "content/cat_tuning.h"

namespace nook {

// Body parts in their fixed order; the shader receives a part as its index here.
enum class CatPart : int { hips, belly, chest, neck, head, muzzle, tongue, ear, upperarm, thigh, shin, paw, tail };
inline int partIndex(CatPart part) { return static_cast<int>(part); }

// A unit sphere stretched by r[i] along axes[i] and moved to c.
struct CatEllipsoid {
  CatPart part = CatPart::hips;
  Vec3 c{};
  std::array<Vec3, 3> axes{};  // unit room directions
  Vec3 r{};
  double eye = 1;    // eye openness, head only
  double mouth = 0;  // mouth openness, muzzle only
  double k = 0;      // position along the tail 0..1, tail only
};

// An ear: three room points; `front` is the head's forward direction.
struct CatEar {
  std::array<Vec3, 3> v{};
  Vec3 front{};
};

struct CatShadowAnchor {
  Vec3 center{};  // under the body middle, at the root's height
  Vec3 dir{}, side{};
};

struct CatModel {
  std::vector<CatEllipsoid> ellipsoids;  // 27 with the shipped tail, 28 while the tongue shows
  std::array<CatEar, 2> ears{};          // left, right
  Vec3 head{};
  CatShadowAnchor shadow;
  double ground = 0;  // room y of the surface the shadow lies on
};

// The renderer's pools: primitives beyond them are not drawn.
inline constexpr int catEllipsoidPool = 40;
inline constexpr int catTrianglePool = 2;

CatModel buildCatModel(const CatState& cat, const CatSkeleton& skeleton, const CatTuning& tuning);

}  // namespace nook
