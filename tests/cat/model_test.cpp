/*
 * Tests for the renderable model and its shading helpers. They cover the ellipsoid list and head
 * built from a sleeping seeded cat, the tongue flashing in during washFace, the contact blob's
 * fade with height above the ground, the paint and eye-shine choices, and the render transform of
 * an ellipsoid.
 */
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "cat/cat.h"
#include "cat/cat_shading.h"
#include "cat_fixture.h"

namespace nook {
namespace {

using test::seededCat;

// model() also writes the head position back into the state: headPos differs before the call and
// equals model.head after it. The expected layout is 27 ellipsoids with hips first, head at index
// 4 and tail last.
TEST(CatModel, BodyPrimitivesAndHeadFromASleepingCat) {
  Cat cat = seededCat(1);
  const Vec3 before = cat.state().headPos;
  const CatModel model = cat.model();
  ASSERT_EQ(model.ellipsoids.size(), 27u);
  EXPECT_EQ(model.ellipsoids[0].part, CatPart::hips);
  EXPECT_EQ(model.ellipsoids[4].part, CatPart::head);
  EXPECT_EQ(model.ellipsoids.back().part, CatPart::tail);
  EXPECT_NEAR(model.ellipsoids.back().k, 1, 1e-12);
  EXPECT_EQ(cat.state().headPos, model.head);
  EXPECT_NE(before, model.head);
  // Curled in the basket: the head is low, near the cushion (room y grows downward).
  EXPECT_GT(model.head.y, 42.5 - 6);
  EXPECT_EQ(model.ground, 42.5);
  for (const CatEllipsoid& e : model.ellipsoids)
    for (const Vec3& axis : e.axes) EXPECT_NEAR(glm::length(axis), 1, 1e-9);
  EXPECT_NEAR(glm::dot(model.shadow.dir, model.shadow.side), 0, 1e-12);
}

TEST(CatModel, TongueShowsInShortFlashesWhileWashing) {
  Cat cat = seededCat(2);
  cat.place("rug", "washFace");
  int withTongue = 0, frames = 0;
  for (int i = 0; i < 240; ++i) {
    cat.update(1.0 / 60);
    const CatModel m = cat.model();
    ++frames;
    // A 28th ellipsoid means the tongue is present, and it is expected at index 6, ahead of the
    // primitives that follow the head. Over 240 frames (four seconds) it must appear but in fewer
    // than half of them.
    if (m.ellipsoids.size() == 28u) {
      ++withTongue;
      EXPECT_EQ(m.ellipsoids[6].part, CatPart::tongue);
    }
  }
  EXPECT_GT(withTongue, 0);
  EXPECT_LT(withTongue, frames / 2);
}

// The shadow centre sits at y 37. A ground 7 below it (44) gives no blob, and at 5.9 below the
// size factor is 0.6 + 0.4·(1 − 5.9/7) ≈ 0.663, so a ≈ 4.24. The blob's centre takes the ground's
// y, and with the ground at the centre's height the full 3.1 minor size is kept.
TEST(CatShading, ContactBlobFadesAsTheCatRises) {
  const auto& shadow = test::shippedTuning().tuning.SHADOW;
  EXPECT_FALSE(catContactBlob(nullptr, shadow));
  CatModel model;
  model.shadow.center = {0, 37, 60};
  model.shadow.dir = {1, 0, 0};
  model.shadow.side = {0, 0, 1};
  model.ground = 44;  // 7 below the root: gone
  EXPECT_FALSE(catContactBlob(&model, shadow));
  model.ground = 42.9;  // 5.9 below: still on, near 0.66 of its size
  const auto blob = catContactBlob(&model, shadow);
  ASSERT_TRUE(blob);
  EXPECT_NEAR(blob->a, 6.4 * (0.6 + 0.4 * (1 - 5.9 / 7)), 1e-9);
  EXPECT_EQ(blob->center, Vec3(0, 42.9, 60));
  model.ground = 37;
  EXPECT_NEAR(catContactBlob(&model, shadow)->b, 3.1, 1e-12);
}

// Lowering the third argument from 1 to 0.3 turns the same eye direction from pupil with iris into
// dark with no iris. A shut eye never shines. An open eye glows at a second argument of 0.9 with
// either the flag false and last value 0.5, or the flag true and 2.0. It stays pupil at 0.7, or at
// 0.9 with false and 0.8.
TEST(CatShading, EyesLidsShineAndMouth) {
  const glm::dvec3 eye = glm::normalize(glm::dvec3(0.8, 0.24, 0.55));
  const glm::dvec3 none{0};
  const CatPaint open = catPaint(CatPart::head, eye, 1, 0, 0, none, 0);
  EXPECT_EQ(open.colour, CatColour::pupil);
  EXPECT_TRUE(open.iris);
  const CatPaint shut = catPaint(CatPart::head, eye, 0.3, 0, 0, none, 0);
  EXPECT_EQ(shut.colour, CatColour::dark);
  EXPECT_FALSE(shut.iris);
  EXPECT_EQ(catEyeShine(shut, 1, true, 0.1), CatColour::dark);
  // Shine only facing the camera, in the dark or under the shade.
  EXPECT_EQ(catEyeShine(open, 0.9, false, 0.5), CatColour::glow);
  EXPECT_EQ(catEyeShine(open, 0.9, true, 2.0), CatColour::glow);
  EXPECT_EQ(catEyeShine(open, 0.7, false, 0.5), CatColour::pupil);
  EXPECT_EQ(catEyeShine(open, 0.9, false, 0.8), CatColour::pupil);

  const glm::dvec3 chin = glm::normalize(glm::dvec3(1, -0.5, 0));
  EXPECT_EQ(catPaint(CatPart::muzzle, chin, 1, 0.2, 0, none, 0).colour, CatColour::white);
  EXPECT_EQ(catPaint(CatPart::muzzle, chin, 1, 1, 0, none, 0).colour, CatColour::mouth);
  // At full openness the mouth reaches out to dot 0.6 from its centre direction.
  const glm::dvec3 edge = glm::normalize(glm::dvec3(1, -0.5, 0) * 0.62 + glm::dvec3(0, 0, 1) * 0.785);
  EXPECT_EQ(catPaint(CatPart::muzzle, edge, 1, 1, 0, none, 0).colour, CatColour::mouth);

  const glm::dvec3 middle{1.0 / 3, 1.0 / 3, 1.0 / 3};
  // Ears switch between pink and grey on the sign of the last argument, and a tail at 0.9 in the
  // fifth argument paints dark.
  EXPECT_EQ(catPaint(CatPart::ear, none, 1, 0, 0, middle, 0.5).colour, CatColour::pink);
  EXPECT_EQ(catPaint(CatPart::ear, none, 1, 0, 0, middle, -0.5).colour, CatColour::grey);
  EXPECT_EQ(catPaint(CatPart::tail, none, 1, 0, 0.9, none, 0).colour, CatColour::dark);
}

// Identity axes with radii (2, 3, 4): the translation column keeps x and negates y and z, and the
// y and z columns are scaled by their radii and negated. The x column is not checked.
TEST(CatShading, EllipsoidTransformUsesRenderAxes) {
  CatEllipsoid e;
  e.c = {1, 2, 3};
  e.axes = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
  e.r = {2, 3, 4};
  const glm::dmat4 m = catEllipsoidTransform(e);
  EXPECT_EQ(glm::dvec3(m[3]), glm::dvec3(1, -2, -3));
  EXPECT_EQ(glm::dvec3(m[1]), glm::dvec3(0, -3, 0));
  EXPECT_EQ(glm::dvec3(m[2]), glm::dvec3(0, 0, -4));
}

}  // namespace
}  // namespace nook
