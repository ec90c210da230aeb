// Culling must never drop a part that can touch a pixel: boxes in view, straddling a plane or
// wrapping the camera stay; boxes wholly beyond one plane (behind, aside, past the far plane) go.
#include "render/frustum.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace nook::render {
namespace {

TEST(Frustum, OnlyBoxesWhollyBeyondOnePlaneAreOutside) {
  // Looking down -z from the origin, 90 degrees wide, near 1, far 100.
  const glm::mat4 viewProjection = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
  const struct {
    glm::vec3 min, max;
    bool outside;
    const char* what;
  } cases[] = {
      {{-1, -1, -11}, {1, 1, -9}, false, "straight ahead"},
      {{-1, -1, 5}, {1, 1, 9}, true, "behind the camera"},
      {{-1, -1, -2}, {1, 1, 2}, false, "around the camera"},
      {{20, -1, -11}, {22, 1, -9}, true, "beyond the right edge"},
      {{9, -1, -11}, {22, 1, -9}, false, "across the right edge"},
      {{-1, -1, -130}, {1, 1, -110}, true, "past the far plane"},
      {{-1, -1, -130}, {1, 1, -90}, false, "across the far plane"},
      {{-30, -30, -0.5f}, {30, 30, -0.2f}, true, "between the camera and the near plane"},
  };
  for (const auto& c : cases) {
    Bounds box{c.min, c.max, false};
    EXPECT_EQ(outsideView(viewProjection, box), c.outside) << c.what;
    // The same box moved by a model transform and viewed through it.
    const glm::mat4 model = glm::translate(glm::mat4(1), glm::vec3(5, 0, 0));
    Bounds local{c.min - glm::vec3(5, 0, 0), c.max - glm::vec3(5, 0, 0), false};
    EXPECT_EQ(outsideView(viewProjection * model, local), c.outside) << c.what << " (moved)";
  }
  EXPECT_TRUE(outsideView(viewProjection, Bounds{})) << "an empty mesh draws nothing";
}

TEST(Frustum, NarrowedToPixelsKeepsOnlyWhatReachesThem) {
  // An orthographic view of 100 by 50 units onto a 100 by 50 picture: a unit is a pixel, the
  // picture's bottom left corner at (0, 0).
  const glm::mat4 viewProjection = glm::ortho(0.0f, 100.0f, 0.0f, 50.0f, -1.0f, 1.0f);
  const glm::mat4 narrowed = narrowedToPixels(30, 10, 20, 5, 100, 50) * viewProjection;
  const struct {
    glm::vec2 min, max;
    bool outside;
    const char* what;
  } cases[] = {
      {{35, 12}, {36, 13}, false, "inside the pixels"},
      {{10, 12}, {29.9f, 13}, true, "left of them"},
      {{50.1f, 12}, {60, 13}, true, "right of them"},
      {{35, 0}, {36, 9.9f}, true, "below them"},
      {{35, 15.1f}, {36, 40}, true, "above them"},
      {{0, 0}, {100, 50}, false, "around them"},
      {{49, 14}, {55, 20}, false, "over their top right corner"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outsideView(narrowed, Bounds{{c.min, -0.5f}, {c.max, 0.5f}, false}), c.outside) << c.what;
  EXPECT_TRUE(outsideView(narrowed, Bounds{{35, 12, 2}, {36, 13, 3}, false})) << "depth is left as it was";
}

TEST(Frustum, BoundsCoverEveryVertex) {
  MeshData mesh;
  mesh.positions = {{1, 2, 3}, {-4, 5, 0}, {2, -1, 7}};
  const Bounds box = boundsOf(mesh);
  EXPECT_FALSE(box.empty);
  EXPECT_EQ(box.min, glm::vec3(-4, -1, 0));
  EXPECT_EQ(box.max, glm::vec3(2, 5, 7));
  EXPECT_TRUE(boundsOf(MeshData{}).empty);
}

}  // namespace
}  // namespace nook::render
