// The shared light functions evaluated on the GPU for single points: a one-pixel float target
// and a fragment shader that calls occlusion, lampsTerm or blob for the point and normal given.
#include <gtest/gtest.h>

#include "core/axes.h"
#include "render/gl_objects.h"
#include "render/shader_sources.h"
#include "render/shadow_maps.h"
#include "render/shared_uniforms.h"
#include "render/uniform_cache.h"
#include "tests/render/fixtures.h"
#include "tests/render/headless_gl.h"

namespace nook::render {
namespace {

// Writes the four light terms into the four channels of one pixel, in the same order as the fields
// of Probe.
constexpr std::string_view probe = R"(
uniform vec3 uPoint;
uniform vec3 uNormal;
out vec4 fragColour;
void main() {
  fragColour = vec4(occlusion(uPoint), lampsTerm(uPoint, uNormal), blob(uPoint), sunTerm(uPoint, uNormal));
}
)";

// Four floats laid out like an RGBA float pixel, so glReadPixels fills it directly.
struct Probe {
  float occlusion, lamps, blob, sun;
};

class LightingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NOOK_NEED_GL();
    // The shared lighting source comes before the probe, which calls its functions.
    program_ = linkProgram({shaders::fullscreen_vert}, {shaders::lighting, probe});
    uniforms_ = UniformCache(program_.id());
    shadows_ = std::make_unique<ShadowMaps>();  // cleared: no occluders
    GLuint id = 0;
    glGenTextures(1, &id);
    colour_ = Texture(id);
    glBindTexture(GL_TEXTURE_2D, id);
    // A 32-bit float target keeps values above 1, such as the lamp's 1.35, and keeps them exact.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 1, 1, 0, GL_RGBA, GL_FLOAT, nullptr);
    glGenFramebuffers(1, &id);
    framebuffer_ = Framebuffer(id);
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_.id(), 0);
    glGenVertexArrays(1, &id);
    vertices_ = VertexArray(id);
    const RoomDefinition room = testing::testRoom();
    // The lamp slots and the shade box come from the test room, the same lamps and box the tests
    // below use.
    setLampSlots(values_, room, testing::testPalette().lighting);
    setShade(values_, room.shade);
  }

  // Point and normal in room axes (content, y down).
  Probe at(const glm::dvec3& point, const glm::dvec3& normal = {0, -1, 0}) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glViewport(0, 0, 1, 1);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(program_.id());
    applySharedUniforms(uniforms_, values_);
    shadows_->bind();
    // The shader works in render axes, so points and normals are converted from content axes.
    uniforms_.set("uPoint", glm::vec3(contentToRender(point)));
    uniforms_.set("uNormal", glm::vec3(contentToRender(normal)));
    glBindVertexArray(vertices_.id());
    // Three vertices of the fullscreen triangle cover the single pixel.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Probe out{};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_FLOAT, &out);
    return out;
  }

  Program program_;
  UniformCache uniforms_;
  std::unique_ptr<ShadowMaps> shadows_;
  Texture colour_;
  Framebuffer framebuffer_;
  VertexArray vertices_;
  SharedUniforms values_;
};

TEST_F(LightingTest, ShadeBoxDeepensFromItsOpenSide) {
  // The box under the bed: x from 30 (open, light enters toward +x) to 64, depth 9, lip 2.5.
  const struct {
    double x;
    float expected;
  } cases[] = {{39, 0.04f}, {50, 0.04f}, {30, 0.55f}, {28.75, 0.775f}, {27.5, 1.0f}, {20, 1.0f}};
  // Deep inside the box, occlusion sits at 0.04. Over the 2.5 lip it rises from 0.55 at x 30 to 1
  // at x 27.5, so x 28.75, halfway, gives 0.775.
  for (const auto& c : cases) EXPECT_NEAR(at({c.x, 40, 70}).occlusion, c.expected, 1e-4) << "x " << c.x;
  EXPECT_FLOAT_EQ(at({40, 20, 70}).occlusion, 1) << "above the box";
  values_.shadeOn = 0;
  EXPECT_FLOAT_EQ(at({39, 40, 70}).occlusion, 1);
}

TEST_F(LightingTest, LampLightFallsToHalfAtItsReachAndWrapsAroundEdges) {
  // The desk lamp at (0, 0, 58), power 2.7, reach 42; a point 42 in front of it.
  values_.lampOn[0] = 1;
  // The point is exactly at the reach of 42, so the light is half the power: 2.7 × 0.5 = 1.35.
  EXPECT_NEAR(at({0, 0, 100}, {0, 0, -1}).lamps, 2.7 * 0.5, 1e-4);
  // A normal edge-on to the lamp still gets 0.35 of the light.
  EXPECT_NEAR(at({0, 0, 100}, {1, 0, 0}).lamps, 2.7 * 0.5 * 0.35, 1e-4) << "edge-on keeps the wrap";
  EXPECT_NEAR(at({0, 0, 100}, {0, 0, 1}).lamps, 0, 1e-6) << "turned away";
  values_.lampOn[0] = 0;
  EXPECT_FLOAT_EQ(at({0, 0, 100}, {0, 0, -1}).lamps, 0) << "a lamp that is off gives nothing";
}

TEST_F(LightingTest, NoSunWithoutPower) {
  // Only the direction is set; with the sun's power left at its default the term stays 0.
  values_.sunDir = glm::vec3(0, 1, 0);
  EXPECT_FLOAT_EQ(at({0, 40, 50}).sun, 0);
}

TEST_F(LightingTest, CatBlobShrinksAsTheCatRisesAndVanishes) {
  CatShadowInput cat;
  cat.ground = 44;
  cat.center = {0, 44, 50};
  cat.length = 10;
  cat.width = 4;
  cat.fade = 20;
  cat.band = 2;
  ContactBlob blob = catBlob(cat);
  EXPECT_EQ(blob.on, 1);
  EXPECT_FLOAT_EQ(blob.a, 10);
  // Raised by 17 of the 20 fade, the blob keeps 0.66 of its size: a = 10 × 0.66 = 6.6 and b = 4 ×
  // 0.66 = 2.64.
  cat.center.y = 44 - 0.85 * 20;  // i = 0.15: still on, 0.66 of the size
  blob = catBlob(cat);
  EXPECT_EQ(blob.on, 1);
  EXPECT_NEAR(blob.a, 6.6, 1e-5);
  EXPECT_NEAR(blob.b, 2.64, 1e-5);
  // Just 0.01 higher the blob switches off.
  cat.center.y -= 0.01;
  EXPECT_EQ(catBlob(cat).on, 0);

  cat.center.y = 44;
  values_.catBlob = catBlob(cat);
  EXPECT_NEAR(at({0, 44, 50}).blob, 0, 1e-6);
  // At x 5, halfway to a = 10, the blob reads 0.5; at the centre it reads 0, fully dark.
  EXPECT_NEAR(at({5, 44, 50}).blob, 0.5, 1e-5);
  EXPECT_FLOAT_EQ(at({20, 44, 50}).blob, 1);
  // y 40 is 4 above the ground, outside the band of 2.
  EXPECT_FLOAT_EQ(at({0, 40, 50}).blob, 1) << "outside the band";
}

}  // namespace
}  // namespace nook::render
