// What the cat's shader computes, as plain functions the renderer mirrors in GLSL and the tests
// check: the paint of a body point from its part and position in the primitive, the eye shine in
// the dark, the render-axes transforms of the primitives, and the contact blob under the cat.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "cat/cat_model.h"
#include "content/cat_tuning.h"

namespace nook {

enum class CatColour : int { white, grey, dark, pink, iris, pupil, mouth, glow };

// The eight colour slots: palette base name and shader uniform. Each uniform takes the base's
// palette index / 255, or 0 when the palette has no such base.
struct CatColourSlot {
  CatColour colour;
  std::string_view base;
  std::string_view uniform;
};
inline constexpr std::array<CatColourSlot, 8> catColourSlots = {{
    {CatColour::white, "catWhite", "uWhite"},
    {CatColour::grey, "catGrey", "uGrey"},
    {CatColour::dark, "catDark", "uDark"},
    {CatColour::pink, "catPink", "uPink"},
    {CatColour::iris, "leaf", "uLeaf"},
    {CatColour::pupil, "gap", "uGap"},
    {CatColour::mouth, "curtainD", "uMouthColour"},
    {CatColour::glow, "catEye", "uGlow"},
}};

struct CatPaint {
  CatColour colour = CatColour::white;
  bool iris = false;  // inside an open eye (iris or pupil): may shine in the dark
};

// The paint of a point. lp: the vertex position before the primitive's transform (normalised
// for every part but the ear), components along the primitive's axes 0, 1, 2. eye, mouth, k:
// the primitive's values. Ears only: bary is the barycentric coordinate and frontDotNormal is
// dot(front, n) (positive on the side facing the way the head looks).
CatPaint catPaint(CatPart part, const glm::dvec3& lp, double eye, double mouth, double k, const glm::dvec3& bary,
                  double frontDotNormal);

// A point counts as shaded when the window shade's occlusion there is below this (its open
// factor 0.55 plus 0.01).
inline constexpr double catShadedBelow = 0.56;

// Eyes seen from the front (facing > 0.7: dot of the primitive's forward axis and the direction
// to the camera) shine in the glow colour in the dark (light < 0.7) or under the shade.
CatColour catEyeShine(const CatPaint& paint, double facing, bool shaded, double light);

// Render axes (x, −y, −z): the model transform of an ellipsoid mesh, whose basis columns are
// render(axis i)·r[i] and whose translation is render(c).
glm::dmat4 catEllipsoidTransform(const CatEllipsoid& e);

struct CatEarVertices {
  std::array<glm::dvec3, 3> v{};  // render axes
  glm::dvec3 normal{};            // flat: normalize((v1 − v0) × (v2 − v0))
  glm::dvec3 front{};
};
CatEarVertices catEarVertices(const CatEar& ear);

// The contact blob under the cat in room axes: centre on the shadow's ground, its direction and
// side, the half-axes a and b, the band of heights it darkens and the palette pass's softness.
struct CatBlob {
  glm::dvec3 center{}, dir{}, side{};
  double a = 1, b = 1, band = 1, soft = 1;
};
// None without a model, or once the shadow centre is so high above its ground that the blob has
// faded (i = 1 − min(1, height / fade) below 0.15).
std::optional<CatBlob> catContactBlob(const CatModel* model, const CatTuning::Shadow& shadow);

}  // namespace nook
