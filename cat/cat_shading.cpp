/*
 * Maps a point on one of the cat's primitives to a palette colour and decides when an open eye
 * shines in the glow colour. It also builds render-axes transforms for ellipsoids and ear
 * triangles, and sizes the contact blob under the cat. Painting switches on the part: most parts
 * split white from grey by a threshold on lp, the head and muzzle test cones around fixed
 * directions, and the ear uses barycentric coordinates. Every function reads only its arguments.
 */
#include "cat/cat_shading.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/axes.h"

namespace nook {

namespace {

CatPaint paint(CatColour c) { return {c, false}; }
CatPaint greyIf(bool grey) { return paint(grey ? CatColour::grey : CatColour::white); }

// Each eye is a cone around a fixed unit direction, and a point is inside when dot(lp, e) > 0.955.
// An open eye nests the pupil (above 0.988) inside the iris and flags the paint as iris so it may
// shine. A shut eye (eye < 0.35) draws dark only inside 0.975 and grey around it. The first eye
// that contains the point decides the paint.
CatPaint headPaint(const glm::dvec3& lp, double eye) {
  static const glm::dvec3 eyes[2] = {glm::normalize(glm::dvec3(0.8, 0.24, 0.55)),
                                     glm::normalize(glm::dvec3(0.8, 0.24, -0.55))};
  for (const glm::dvec3& e : eyes) {
    const double c = glm::dot(lp, e);
    if (c <= 0.955) continue;
    if (eye < 0.35) return paint(c > 0.975 ? CatColour::dark : CatColour::grey);  // shut: the lid line
    return {c > 0.988 ? CatColour::pupil : CatColour::iris, true};
  }
  // The grey cap dips toward the face and the cheeks.
  return greyIf(lp.y > -0.1 + 0.75 * std::max(0.0, lp.x - 0.35) - 0.25 * std::abs(lp.z));
}

// The nose is a fixed cone tilted up and forward. The mouth cone shows only for mouth > 0.2 and
// widens as mouth grows: at mouth = 1 the threshold drops to 0.6.
CatPaint muzzlePaint(const glm::dvec3& lp, double mouth) {
  if (glm::dot(lp, glm::normalize(glm::dvec3(1, 0.45, 0))) > 0.9) return paint(CatColour::pink);
  if (mouth > 0.2 && glm::dot(lp, glm::normalize(glm::dvec3(1, -0.5, 0))) > 0.9 - 0.3 * mouth)
    return paint(CatColour::mouth);
  return paint(CatColour::white);
}

}  // namespace

CatPaint catPaint(CatPart part, const glm::dvec3& lp, double eye, double mouth, double k, const glm::dvec3& bary,
                  double frontDotNormal) {
  switch (part) {
    case CatPart::hips: return greyIf(lp.y > 0.05 || (lp.z > 0.35 && lp.y > -0.4));  // patch on the left flank
    case CatPart::belly: return greyIf(lp.y > 0.45);
    case CatPart::chest: return greyIf(lp.y > 0.4 - 0.25 * lp.x && lp.x < 0.55);
    case CatPart::neck: return greyIf(lp.y > 0.35);
    case CatPart::head: return headPaint(lp, eye);
    case CatPart::muzzle: return muzzlePaint(lp, mouth);
    case CatPart::tongue: return paint(CatColour::pink);
    case CatPart::ear: {
      // Requiring every barycentric weight above 0.16 leaves a grey rim along all three edges. The
      // pink inside shows only on the face where frontDotNormal is positive.
      const bool inner = bary.x > 0.16 && bary.y > 0.16 && bary.z > 0.16;
      return paint(inner && frontDotNormal > 0 ? CatColour::pink : CatColour::grey);
    }
    case CatPart::thigh: return greyIf(lp.y > -0.1 && lp.x < 0.25);
    case CatPart::tail: return paint(k > 0.8 ? CatColour::dark : CatColour::grey);
    case CatPart::upperarm:
    case CatPart::shin:
    case CatPart::paw: return paint(CatColour::white);
  }
  // Reached only by a part value outside the listed cases.
  return paint(CatColour::white);
}

CatColour catEyeShine(const CatPaint& paint, double facing, bool shaded, double light) {
  // Glow needs all three: the iris flag, a front view (facing > 0.7), and either the shade or dim
  // light (light < 0.7).
  return paint.iris && facing > 0.7 && (shaded || light < 0.7) ? CatColour::glow : paint.colour;
}

glm::dmat4 catEllipsoidTransform(const CatEllipsoid& e) {
  glm::dmat4 m(1.0);
  // Scaling each basis column by its radius turns a unit-sphere mesh into the ellipsoid.
  for (int i = 0; i < 3; ++i) m[i] = glm::dvec4(contentToRender(e.axes[i]) * e.r[i], 0.0);
  m[3] = glm::dvec4(contentToRender(e.c), 1.0);
  return m;
}

CatEarVertices catEarVertices(const CatEar& ear) {
  CatEarVertices out;
  for (int i = 0; i < 3; ++i) out.v[i] = contentToRender(ear.v[i]);
  const glm::dvec3 n = glm::cross(out.v[1] - out.v[0], out.v[2] - out.v[0]);
  const double l = glm::length(n);
  // A degenerate ear, with collinear or repeated vertices, gets a zero normal instead of a
  // division by zero.
  out.normal = l > 0 ? n / l : glm::dvec3(0);
  out.front = contentToRender(ear.front);
  return out;
}

std::optional<CatBlob> catContactBlob(const CatModel* model, const CatTuning::Shadow& shadow) {
  if (!model) return std::nullopt;
  // Example: with fade = 10, a height of 5 gives i = 0.5, and a height of 8.5 gives i = 0.15, the
  // last drawn value. The half-axes shrink to 60% of length and width as i nears 0.
  const double height = std::max(0.0, model->ground - model->shadow.center.y);
  const double i = 1 - std::min(1.0, height / shadow.fade);
  if (i < 0.15) return std::nullopt;
  CatBlob blob;
  // The blob sits on the ground height, not at the shadow centre's own y.
  blob.center = {model->shadow.center.x, model->ground, model->shadow.center.z};
  blob.dir = model->shadow.dir;
  blob.side = model->shadow.side;
  blob.a = shadow.length * (0.6 + 0.4 * i);
  blob.b = shadow.width * (0.6 + 0.4 * i);
  blob.band = shadow.band;
  blob.soft = shadow.soft;
  return blob;
}

}  // namespace nook
