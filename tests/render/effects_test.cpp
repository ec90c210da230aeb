// The renderer's sky dome, precipitation and falling leaves, and the cat's body on headless GL:
// sky texels against the CPU reference, drops and leaves counted and painted, and a cat at a
// known pose covering the pixels it should. Pictures of each case go to the build tree.
#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <gtest/gtest.h>

#include "core/axes.h"
#include "core/json.h"
#include "core/numbers.h"
#include "environment/sky_shading.h"
#include "environment/weather_effects.h"
#include "render/png_encode.h"
#include "render/weather_particles.h"
#include "tests/render/fixtures.h"
#include "tests/render/headless_gl.h"

namespace nook::render {
namespace {

using testing::lookAt;
using testing::pixelOf;

// Every texel index below uses width as the row stride.
constexpr int width = 160, height = 144;

// Adds bases for the sky bodies, clouds, precipitation, leaves and cat to the fixture palette. All
// of them are emissive, so each keeps one colour in every level.
Palette effectsPalette() {
  Json json = testing::paletteJson();
  const std::pair<const char*, const char*> extra[] = {
      {"sun", "#fff0c0"},        {"moon", "#e8e8d8"},      {"star", "#ffffff"},    {"cloud", "#f0f0f4"},
      {"cloudShade", "#b8bcc8"}, {"cloudDark", "#7c8090"}, {"rain", "#8ca0c0"},    {"snow", "#f8f8ff"},
      {"catWhite", "#eeeeea"},   {"catGrey", "#a2a3ae"},   {"catDark", "#62636f"}, {"catPink", "#e8a4ac"},
      {"leaf", "#5ea444"},       {"curtainD", "#782630"},  {"catEye", "#b4f064"}};
  for (const auto& [name, hex] : extra) json["bases"].push_back({{"name", name}, {"hex", hex}, {"emissive", true}});
  return parsePalette(json, "palette.json");
}

// A content direction from render-axes coordinates.
glm::dvec3 contentDir(const glm::dvec3& render) { return contentToRender(glm::normalize(render)); }

// Render-axes direction at an elevation and a turn from the view's forward (+z render).
glm::dvec3 renderDir(double elevationDegrees, double turnDegrees) {
  // An elevation of 0 and a turn of 0 give (0, 0, 1). An elevation of 90 gives (0, 1, 0), and a
  // positive turn swings toward +x.
  const double e = radians(elevationDegrees), t = radians(turnDegrees);
  return {std::cos(e) * std::sin(t), std::sin(e), std::cos(e) * std::cos(t)};
}

// Each test gets a fresh renderer over the test room and the effects palette, plus weather effects
// whose leaf emitters come from that room.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NOOK_NEED_GL();
    palette_ = effectsPalette();
    room_ = testing::testRoom();
    // Built with an empty texture map.
    renderer_ = std::make_unique<Renderer>(width, height, room_, palette_, textures_, nullptr);
    effects_ = std::make_unique<WeatherEffects>(roomLeafEmitters(room_, nullptr));
  }

  // The pose is kept in camera_ so that pixelDirection and pixelOf project with exactly the pose
  // the renderer draws with. Call this before draw.
  void look(const glm::dvec3& eye, const glm::dvec3& target) {
    camera_ = lookAt(eye, target, double(width) / height);
    renderer_->setCamera(camera_);
  }

  // Every stage used here has the desk light switched on.
  RenderEnvironment environment(std::string stage) const {
    RenderEnvironment env;
    env.stage = std::move(stage);
    env.lights = {{"desk", true}};
    return env;
  }

  // Writes the composed picture as effects_<name>.png under NOOK_BINARY_DIR. The checks, however,
  // read the G-buffer: four bytes per pixel, with the paint index in byte 0 and the fog depth ×
  // 255 in byte 3.
  std::vector<std::uint8_t> draw(const std::string& pictureName) {
    renderer_->renderPicture();
    const std::vector<std::uint8_t> png = renderer_->pixels();
    std::ofstream(std::string(NOOK_BINARY_DIR) + "/effects_" + pictureName + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return renderer_->gbufferTexels();
  }

  static const std::uint8_t* at(const std::vector<std::uint8_t>& texels, glm::ivec2 pixel) {
    // Rows are counted from the top. For example, pixel (3, 2) starts at byte (2 × 160 + 3) × 4 =
    // 1292.
    return &texels[(std::size_t(pixel.y) * width + std::size_t(pixel.x)) * 4];
  }

  // Dereferences the optional without checking it, so the name must be in palette_.
  int index(const char* name) const { return *palette_.indexOf(name); }

  // The view direction (render axes) through the centre of a pixel counted from the top.
  glm::dvec3 pixelDirection(int column, int row) const {
    const glm::dmat4 inverse = glm::inverse(camera_.projection * camera_.view);
    // The pixel centre sits on the far plane (NDC z = 1), with y flipped because NDC y points up.
    // Column 0 gives x = 0.5 / 160 × 2 − 1 = −0.99375.
    const glm::dvec4 ndc((column + 0.5) / width * 2 - 1, 1 - (row + 0.5) / height * 2, 1, 1);
    const glm::dvec4 far = inverse * ndc;
    // Dividing by w after the inverse view-projection gives a far-plane point, and subtracting the
    // eye turns it into a direction.
    return glm::normalize(glm::dvec3(far) / far.w - camera_.position);
  }

  Palette palette_;
  RoomDefinition room_;
  TextureMap textures_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<WeatherEffects> effects_;  // owned beside the renderer, as the room owns them
  CameraPose camera_;
};

// Angles are in degrees. moonLit and cover are the fractions written straight into SkyState and
// WeatherState.
struct SkyCase {
  const char* name;
  const char* stage;
  double sunElevation, sunTurn, moonElevation, moonTurn, moonLit;
  double cover;
  const char* clouds;
};

TEST_F(EffectsTest, SkyTexelsFollowTheReferenceShading) {
  const SkyCase cases[] = {
      {"night_moon_stars", "night", -30, 0, 30, 10, 0.6, 0, "cumulus"},
      {"low_sun_glow", "day", 5, -15, -20, 0, 0.5, 0, "cumulus"},
      {"day_cumulus", "day", 40, 30, -20, 0, 0.5, 0.6, "cumulus"},
      {"day_stratus", "day", 40, 30, -20, 0, 0.5, 0.5, "stratus"},
      {"day_cirrus", "day", 40, 30, -20, 0, 0.5, 0.7, "cirrus"},
      {"storm", "day", 40, 30, -20, 0, 0.5, 0.8, "storm"},
  };
  // Looking out of the room's back, up at the sky: no surface in view.
  look({0, -10, 0}, {0, -60, -100});
  for (const SkyCase& c : cases) {
    SCOPED_TRACE(c.name);
    renderer_->setEnv(environment(c.stage));
    SkyState sky;
    sky.stage = c.stage;
    sky.sun.altitude = c.sunElevation;
    sky.sun.dir = contentDir(renderDir(c.sunElevation, c.sunTurn));
    sky.moon.altitude = c.moonElevation;
    sky.moon.dir = contentDir(renderDir(c.moonElevation, c.moonTurn));
    sky.moon.lit = c.moonLit;
    renderer_->setSky(sky);
    WeatherState weather;
    weather.cover = c.cover;
    weather.clouds = c.clouds;
    renderer_->setWeather(weather, environment(c.stage));
    const std::vector<std::uint8_t> texels = draw(c.name);

    // Reads back the exact uniforms the sky was drawn with, so that the CPU reference shades with
    // the same inputs.
    const SkyUniforms inputs = renderer_->skyInputs();
    // The star and cloud hashes take sines of arguments in the hundred thousands, which 32-bit
    // floats cannot follow digit for digit: those texels are compared by their share of the
    // sky; everything else texel by texel.
    const std::set<int> hashed{inputs.paints.star, inputs.paints.cloud, inputs.paints.cloudShade,
                               inputs.paints.cloudDark};
    int mismatches = 0, hashedDrawn = 0, hashedExpected = 0;
    int worstFog = 0;
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        // skyDither counts rows from the bottom, hence height − 1 − row.
        const SkyPixel expected = skyPixel(pixelDirection(column, row), skyDither(column, height - 1 - row), inputs);
        const std::uint8_t* texel = at(texels, {column, row});
        const int want = inputs.paints.index(expected.paint);
        hashedDrawn += hashed.count(texel[0]) ? 1 : 0;
        hashedExpected += hashed.count(want) ? 1 : 0;
        // A texel counts as a mismatch only when neither the drawn nor the expected paint is one
        // of the hashed ones.
        if (texel[0] != want && !hashed.count(texel[0]) && !hashed.count(want)) ++mismatches;
        // Sky texels carry 191 and 255 in bytes 1 and 2, the same values the particle count checks
        // further down.
        EXPECT_EQ(texel[1], 191);
        EXPECT_EQ(texel[2], 255);
        worstFog = std::max(worstFog, std::abs(int(texel[3]) - int(std::lround(expected.fogDepth * 255))));
      }
    }
    // 23040 / 500 allows at most 46 differing texels.
    EXPECT_LE(mismatches, width * height / 500) << mismatches << " texels differ";
    // The shares of hashed paints drawn and expected must agree within 0.2 of the whole picture.
    EXPECT_NEAR(double(hashedDrawn) / (width * height), double(hashedExpected) / (width * height), 0.2);
    // Neither side may have hashed paints while the other has none.
    EXPECT_EQ(hashedDrawn > 0, hashedExpected > 0);
    EXPECT_LE(worstFog, 1);
  }
}

TEST_F(EffectsTest, SunMoonAndStarsShowWhereTheyStand) {
  look({0, -10, 0}, {0, -60, -100});
  renderer_->setEnv(environment("night"));
  SkyState sky;
  sky.sun.altitude = -30;
  sky.sun.dir = contentDir(renderDir(-30, 0));
  sky.moon.altitude = 30;
  sky.moon.dir = contentDir(renderDir(30, 10));
  sky.moon.lit = 1;
  renderer_->setSky(sky);
  std::vector<std::uint8_t> texels = draw("full_moon");
  // A point 1000 units out along the moon's direction is far enough that the eye's 10-unit offset
  // barely moves its pixel.
  const glm::ivec2 moon = pixelOf(camera_, contentToRender(renderDir(30, 10)) * 1000.0, width, height);
  EXPECT_EQ(at(texels, moon)[0], index("moon"));
  int stars = 0;
  for (std::size_t i = 0; i < texels.size(); i += 4) stars += texels[i] == index("star");
  EXPECT_GT(stars, 0);

  // A new moon is a dark disc that hides the stars behind it.
  sky.moon.lit = 0;
  renderer_->setSky(sky);
  texels = draw("new_moon");
  // The dark disc is painted with skyTop.
  EXPECT_EQ(at(texels, moon)[0], index("skyTop"));

  // The sky record is reused with the sun raised into view.
  renderer_->setEnv(environment("day"));
  sky.sun.altitude = 30;
  sky.sun.dir = contentDir(renderDir(30, -12));
  renderer_->setSky(sky);
  texels = draw("sun");
  const glm::ivec2 sun = pixelOf(camera_, contentToRender(renderDir(30, -12)) * 1000.0, width, height);
  EXPECT_EQ(at(texels, sun)[0], index("sun"));
  stars = 0;
  for (std::size_t i = 0; i < texels.size(); i += 4) stars += texels[i] == index("star");
  EXPECT_EQ(stars, 0) << "the day's time record shows no stars";
}

class SeededRandom {
 public:
  // Builds a fresh distribution on each call over the shared engine, giving uniform values in [0,
  // 1).
  double operator()() { return std::uniform_real_distribution<double>(0, 1)(engine_); }

 private:
  // The fixed seed makes the drop and leaf positions repeat on every run.
  std::mt19937 engine_{7};
};

TEST_F(EffectsTest, PrecipitationAndLeavesAreDrawnFromTheEffects) {
  // Over the wall into the street, where the drops fall.
  look({0, -100, 0}, {0, -100, 200});
  renderer_->setEnv(environment("day"));
  SeededRandom random;
  const std::function<double()> uniform = [&random] { return random(); };
  // Particles are the only texels at full fog depth with this paint.
  const auto count = [&](const std::vector<std::uint8_t>& texels, const char* name) {
    int n = 0;
    for (std::size_t i = 0; i < texels.size(); i += 4) {
      // A texel counts only if it has the paint and a fog byte of 255.
      if (texels[i] != index(name) || texels[i + 3] != 255) continue;
      ++n;
      EXPECT_EQ(texels[i + 1], 191);
      EXPECT_EQ(texels[i + 2], 255);
    }
    return n;
  };

  WeatherState weather;
  weather.precip = "rain";
  weather.intensity = 0.5;
  renderer_->setWeather(weather, environment("day"));
  effects_->setWeather(weather);
  effects_->tick(0.016, uniform);
  renderer_->showWeatherEffects(*effects_);
  // Rain at intensity 0.5 gives 420 drops, half of the 840 seen at intensity 1 in the next test.
  EXPECT_EQ(renderer_->particleCount(), 420u);
  EXPECT_GT(count(draw("rain"), "rain"), 20);

  weather.precip = "snow";
  weather.intensity = 1;
  renderer_->setWeather(weather, environment("day"));
  effects_->setWeather(weather);
  effects_->tick(0.016, uniform);
  renderer_->showWeatherEffects(*effects_);
  EXPECT_EQ(renderer_->particleCount(), 720u);
  std::vector<std::uint8_t> texels = draw("snow");
  EXPECT_GT(count(texels, "snow"), 20);
  // Switching to snow replaces the drops instead of adding to them.
  EXPECT_EQ(count(texels, "rain"), 0);

  // The room's bush is one emitter: half its 40 leaves fall at a rate of 0.5.
  SeasonDefinition autumn;
  autumn.falling = 0.5;
  weather.precip = "none";
  // The season is given to both the renderer and the effects, as the weather is.
  renderer_->setSeason(&autumn, environment("day"));
  renderer_->setWeather(weather, environment("day"));
  effects_->setSeason(&autumn);
  effects_->setWeather(weather);
  effects_->tick(0.016, uniform);
  renderer_->showWeatherEffects(*effects_);
  EXPECT_EQ(renderer_->particleCount(), 20u);
  // Turned toward the bush, whose items lie at content x 20 to 44, y 30, z 80.
  look({32, 20, 50}, {32, 30, 80});
  EXPECT_GT(count(draw("leaves"), "treeLeaf"), 10);

  // After clear, showWeatherEffects must empty the renderer's particles as well.
  effects_->clear();
  renderer_->showWeatherEffects(*effects_);
  EXPECT_EQ(renderer_->particleCount(), 0u);
  EXPECT_EQ(count(draw("cleared"), "treeLeaf"), 0);
}

TEST(ParticleInstances, RainLeansWithTheWindAndLeavesTakeTheirEmitterSize) {
  const Palette palette = effectsPalette();
  std::vector<LeafEmitter> emitters{{{0, 0, 150}, 10, 4, leafDropBelow, "treeLeaf"}};
  WeatherEffects effects(emitters);
  SeasonDefinition autumn;
  autumn.falling = 1;
  effects.setSeason(&autumn);
  WeatherState weather;
  weather.precip = "rain";
  weather.intensity = 1;
  effects.setWeather(weather);
  std::mt19937 engine(3);
  effects.tick(0.01, [&] { return std::uniform_real_distribution<double>(0, 1)(engine); });
  std::vector<ParticleInstance> out;
  const glm::dvec3 wind{8, 0, 0};
  particleInstances(effects, wind, palette, out);
  // Drops come first and leaves last, which is why out[0] is a drop and out.back() is a leaf.
  ASSERT_EQ(out.size(), 840u + 40u);
  const Drop& drop = effects.precipitation().drops().front();
  // The instance's y and z are the drop's own values negated.
  EXPECT_FLOAT_EQ(out[0].centre[1], float(-drop.position.y));
  EXPECT_FLOAT_EQ(out[0].centre[2], float(-drop.position.z));
  EXPECT_FLOAT_EQ(out[0].angles[2], float(rainTilt(wind)));
  EXPECT_GT(out[0].angles[2], 0) << "turned so the lower end points down-wind";
  // A raindrop is drawn 1.5 wide and 10 long. Its paint index is stored divided by 255.
  EXPECT_FLOAT_EQ(out[0].sizePaint[0], 1.5f);
  EXPECT_FLOAT_EQ(out[0].sizePaint[1], 10.0f);
  EXPECT_FLOAT_EQ(out[0].sizePaint[2], float(*palette.indexOf("rain")) / 255);
  const ParticleInstance& leaf = out.back();
  EXPECT_FLOAT_EQ(leaf.sizePaint[0], 4.0f);
  // With the emitter's leaf size of 4 the second size is 2.8, which is 0.7 × 4.
  EXPECT_FLOAT_EQ(leaf.sizePaint[1], 2.8f);
  EXPECT_FLOAT_EQ(leaf.sizePaint[2], float(*palette.indexOf("treeLeaf")) / 255);
}

// A head of radius 3 looking straight at the camera from 30 units in front of it.
CatModel headOnlyCat(const glm::dvec3& centre, double eye) {
  CatModel model;
  CatEllipsoid head;
  head.part = CatPart::head;
  head.c = centre;
  // Forward points at the camera (−z), and up is −y, since content y grows downward.
  head.axes = {glm::dvec3(0, 0, -1), glm::dvec3(0, -1, 0), glm::dvec3(1, 0, 0)};  // forward, up, left
  head.r = {3, 3, 3};
  // Passed through as the openness of the eyes: 1 here, 0.2 in the shut-eye case below.
  head.eye = eye;
  model.ellipsoids.push_back(head);
  // side 0 mirrors the ear to −x and side 1 to +x. Every ear corner has a negative y offset, which
  // puts the ears above the head.
  for (int side = 0; side < 2; ++side) {
    const double s = side == 0 ? -1 : 1;
    model.ears[std::size_t(side)].v = {centre + glm::dvec3(s * 1, -2.5, 0), centre + glm::dvec3(s * 3, -2, 0),
                                       centre + glm::dvec3(s * 2.5, -6, 0)};
    model.ears[std::size_t(side)].front = {0, 0, -1};
  }
  model.head = centre;
  return model;
}

TEST_F(EffectsTest, TheCatCoversItsPixelsAndPaintsItsParts) {
  look({0, -10, 0}, {0, -10, 30});
  renderer_->setEnv(environment("night"));
  const glm::dvec3 centre{0, -10, 30};
  const CatModel model = headOnlyCat(centre, 1);
  renderer_->setCat(&model);
  std::vector<std::uint8_t> texels = draw("cat_head");
  const std::set<int> catPaints{index("catWhite"), index("catGrey"), index("catDark"), index("catPink"),
                                index("leaf"),     index("gap"),     index("catEye")};

  // Inside the head's outline the cat shows, with no contact shadow; beyond it the room does.
  for (const glm::dvec3& offset :
       {glm::dvec3(0, 0, 0), glm::dvec3(2.2, 0, 0), glm::dvec3(-2.2, 0, 0), glm::dvec3(0, 2.2, 0)}) {
    // Offsets of 2.2 stay inside the head's radius of 3.
    const std::uint8_t* texel = at(texels, pixelOf(camera_, centre + offset, width, height));
    EXPECT_TRUE(catPaints.count(texel[0])) << "inside at " << offset.x << ", " << offset.y;
    EXPECT_EQ(texel[2], 255);
  }
  // Offsets of 4 lie beyond the radius of 3: past the ears' outer x of 3 to either side, and below
  // the head.
  for (const glm::dvec3& offset : {glm::dvec3(4, 0, 0), glm::dvec3(-4, 0, 0), glm::dvec3(0, 4, 0)})
    EXPECT_FALSE(catPaints.count(at(texels, pixelOf(camera_, centre + offset, width, height))[0]));
  // Face on: the middle of the face is white, the top of the head grey, the ears stand above.
  EXPECT_EQ(at(texels, pixelOf(camera_, centre + glm::dvec3(0, 0.5, -3), width, height))[0], index("catWhite"));
  EXPECT_EQ(at(texels, pixelOf(camera_, centre + glm::dvec3(0, -2.2, -2), width, height))[0], index("catGrey"));
  // Inside the +x ear's triangle, above the head.
  EXPECT_TRUE(catPaints.count(at(texels, pixelOf(camera_, centre + glm::dvec3(2.17, -3.5, 0), width, height))[0]));

  // The left eye (the cat's left is the viewer's right) shows iris colours or the glow.
  const glm::dvec3 eyeAxis = glm::normalize(glm::dvec3(0.8, 0.24, 0.55));
  // The eye axis is given in the head's forward, up and left frame and scaled by the radius of 3,
  // which puts the point on the head's surface.
  const glm::dvec3 eyePoint = centre + 3.0 * (eyeAxis.x * glm::dvec3(0, 0, -1) + eyeAxis.y * glm::dvec3(0, -1, 0) +
                                              eyeAxis.z * glm::dvec3(1, 0, 0));
  const int eyePaint = at(texels, pixelOf(camera_, eyePoint, width, height))[0];
  EXPECT_TRUE(eyePaint == index("leaf") || eyePaint == index("gap") || eyePaint == index("catEye")) << eyePaint;

  // Shut eyes show no iris colours.
  const CatModel sleepy = headOnlyCat(centre, 0.2);
  renderer_->setCat(&sleepy);
  texels = draw("cat_eyes_shut");
  const int shut = at(texels, pixelOf(camera_, eyePoint, width, height))[0];
  EXPECT_TRUE(shut == index("catDark") || shut == index("catGrey")) << shut;

  // A null model takes the cat out of the picture.
  renderer_->setCat(nullptr);
  texels = draw("cat_hidden");
  EXPECT_FALSE(catPaints.count(at(texels, pixelOf(camera_, centre, width, height))[0]));
}

}  // namespace
}  // namespace nook::render
