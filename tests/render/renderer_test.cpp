// The renderer on headless GL with the little test room: light levels in the G-buffer, the
// caching of shadow maps and colour table, foliage density, screen queries and the picture.
#include <algorithm>
#include <cstring>
#include <fstream>

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "content/geometry.h"
#include "core/axes.h"
#include "core/json.h"
#include "core/numbers.h"
#include "environment/stage_lighting.h"
#include "render/gl_objects.h"
#include "render/png_encode.h"
#include "tests/render/fixtures.h"
#include "tests/render/headless_gl.h"

namespace nook::render {
namespace {

using testing::lookAt;
using testing::pixelOf;

class RendererTest : public ::testing::Test {
 protected:
  // Every pixel index below assumes this 160 by 144 design size, unless a test resizes the
  // renderer or builds one of its own.
  void SetUp() override {
    NOOK_NEED_GL();
    palette_ = testing::testPalette();
    room_ = testing::testRoom();
    renderer_ = std::make_unique<Renderer>(160, 144, room_, palette_, textures_, nullptr);
    // From the side of the room, so the blocker's lamp shadow on the back wall is in view.
    camera_ = lookAt({30, -10, 0}, {0, 10, 100}, 160.0 / 144);
    renderer_->setCamera(camera_);
  }

  // Only the "desk" light is named, so lampOn switches the single lamp of the test room.
  RenderEnvironment environment(std::string stage, bool lampOn) const {
    RenderEnvironment env;
    env.stage = std::move(stage);
    env.lights = {{"desk", lampOn}};
    return env;
  }

  // The light level decoded from the G-buffer where a content point shows.
  double lightAt(const glm::dvec3& point) {
    // The picture is rendered anew on every call, so the level follows the latest setEnv, setSky
    // or turnObjects.
    renderer_->renderPicture();
    const glm::ivec2 pixel = pixelOf(camera_, point, 160, 144);
    const std::vector<std::uint8_t> texels = renderer_->gbufferTexels();
    // The texels are four bytes per pixel, row by row at width 160, and byte 1 holds the light
    // level scaled so that 255 means 4; a byte of 140, for example, decodes to 140 / 255 x 4 ≈
    // 2.196.
    return texels[(std::size_t(pixel.y) * 160 + std::size_t(pixel.x)) * 4 + 1] / 255.0 * 4;
  }

  const std::uint8_t* gbufferAt(const std::vector<std::uint8_t>& texels, glm::ivec2 pixel) const {
    // Byte 0 of a texel is compared with palette indices in the tests below.
    return &texels[(std::size_t(pixel.y) * 160 + std::size_t(pixel.x)) * 4];
  }

  Palette palette_;
  RoomDefinition room_;
  TextureMap textures_;
  std::unique_ptr<Renderer> renderer_;
  CameraPose camera_;
};

// One step of that byte is 4 / 255 ≈ 0.0157, so each expected level is allowed to miss by one
// byte.
constexpr double levelStep = 4.0 / 255;

TEST_F(RendererTest, AWallFacingTheLampAtItsReachAndInItsShadow) {
  renderer_->setEnv(environment("night", true));
  // Straight in front of the lamp, 42 away: 0.85 + 2.7 x 0.5 x 1, but the blocker shades it.
  EXPECT_NEAR(lightAt({0, 0, 100}), 0.85 + 2.7 * 0.5 * 0.2, levelStep);
  // Far from the shadow the wall is lit, less because it is farther and turned from the lamp.
  EXPECT_GT(lightAt({-20, 0, 100}), 1.6);
  renderer_->setEnv(environment("night", false));
  // With the lamp off, only the dark night's ambient level is left.
  EXPECT_NEAR(lightAt({0, 0, 100}), darkNightAmbient, levelStep);
}

TEST_F(RendererTest, ALampSwitchedOnLaterCastsTheSameShadow) {
  renderer_->setEnv(environment("night", false));
  // shadowDrawCount counts lamp-map draws; it stays 0 while the lamp is off and becomes 1 once it
  // is switched on.
  EXPECT_EQ(renderer_->shadowDrawCount(), 0) << "an unlit lamp's map waits";
  renderer_->setEnv(environment("night", true));
  EXPECT_EQ(renderer_->shadowDrawCount(), 1);
  // In numbers: 0.85 + 2.7 x 0.5 x 0.2 = 1.12, so the blocker leaves a fifth of the lamp's share.
  EXPECT_NEAR(lightAt({0, 0, 100}), 0.85 + 2.7 * 0.5 * 0.2, levelStep);
  // A redraw that is asked for counts as a draw even though nothing moved.
  renderer_->redrawShadows();
  EXPECT_EQ(renderer_->shadowDrawCount(), 2);
}

TEST_F(RendererTest, TheNearestCasterWinsWhateverTheOrderOfTheObjects) {
  // The blocker listed before the wall, and the maps drawn again after a frame has left its own
  // depth state behind: the wall stays in the blocker's shadow.
  Json json = testing::roomJson();
  // Reversing the objects array and building a new renderer from it puts the blocker before the
  // wall in draw order.
  std::reverse(json["objects"].begin(), json["objects"].end());
  const RoomDefinition reversed = parseRoomDefinition(json, "rooms/test.json");
  renderer_ = std::make_unique<Renderer>(160, 144, reversed, palette_, textures_, nullptr);
  renderer_->setCamera(camera_);
  renderer_->setEnv(environment("night", true));
  EXPECT_NEAR(lightAt({0, 0, 100}), 0.85 + 2.7 * 0.5 * 0.2, levelStep);
  // Redrawing after a frame checks that the shadow pass does not take over depth state left behind
  // by the picture.
  renderer_->redrawShadows();
  EXPECT_NEAR(lightAt({0, 0, 100}), 0.85 + 2.7 * 0.5 * 0.2, levelStep);
}

TEST_F(RendererTest, WithoutTheBlockerTheWallTakesTheFullLampLight) {
  // A turn of pi about an x axis through (0, 0, 40) takes the blocker out of the line from the
  // lamp to the wall.
  renderer_->turnObjects({"blocker"}, {0, 0, 40}, {1, 0, 0}, pi);  // swung out of the way
  // The maps are redrawn straight after the turn, before the environment is set.
  renderer_->redrawShadows();
  renderer_->setEnv(environment("night", true));
  // Unshaded, the lamp adds its full share: 0.85 + 2.7 x 0.5 = 2.2.
  EXPECT_NEAR(lightAt({0, 0, 100}), 0.85 + 2.7 * 0.5, levelStep);
}

TEST_F(RendererTest, ShadowMapsAndTheColourTableAreRedrawnOnlyOnEvents) {
  renderer_->setEnv(environment("night", true));
  // Changing the stage from night to day does not draw the lamp maps again.
  renderer_->setEnv(environment("day", true));
  EXPECT_EQ(renderer_->shadowDrawCount(), 1) << "lamp maps are drawn once, at the first environment";
  EXPECT_EQ(renderer_->sunDrawCount(), 0) << "no sky state yet: no sun update";
  for (int i = 0; i < 3; ++i) renderer_->renderPicture();
  EXPECT_EQ(renderer_->shadowDrawCount(), 1);

  SkyState sky;
  sky.sun.altitude = 2;
  sky.sun.dir = glm::normalize(glm::dvec3(0.3, -0.2, 1));
  renderer_->setSky(sky);
  EXPECT_EQ(renderer_->sunDrawCount(), 1);
  // A nudge of 0.001 along x, once normalised, moves the direction by less than 0.002.
  sky.sun.dir = glm::normalize(sky.sun.dir + glm::dvec3(0.001, 0, 0));
  renderer_->setSky(sky);
  EXPECT_EQ(renderer_->sunDrawCount(), 1) << "a move of less than 0.002 keeps the sun map";
  // A nudge ten times larger goes past that limit, so the sun map is drawn again.
  sky.sun.dir = glm::normalize(sky.sun.dir + glm::dvec3(0.01, 0, 0));
  renderer_->setSky(sky);
  EXPECT_EQ(renderer_->sunDrawCount(), 2);
  // Altitude 2 degrees fades the sun to half; cumulus at cover 0.4 takes 0.75 x 0.4 of it.
  WeatherState weather;
  weather.cover = 0.4;
  weather.clouds = "cumulus";
  renderer_->setWeather(weather, environment("day", true));
  // 1 x 0.5 x 0.7 = 0.35: the fade halves the sun, and the cumulus takes 0.75 x 0.4 = 0.3 of it,
  // leaving 0.7.
  EXPECT_NEAR(renderer_->shared().sunPower, 1 * 0.5 * 0.7, 1e-6);
  // The ambient level loses a quarter of the cover: 1.75 x (1 − 0.1) = 1.575.
  EXPECT_NEAR(renderer_->shared().ambient, 1.75 * (1 - 0.25 * 0.4), 1e-6);
  const int sunDraws = renderer_->sunDrawCount();
  weather.fog = 0.5;
  weather.cover = 0.41;  // the same colour key
  renderer_->setWeather(weather, environment("day", true));
  // The fog and the small cover change alter the light settings, but the sun map is not drawn
  // again.
  EXPECT_EQ(renderer_->sunDrawCount(), sunDraws);
  EXPECT_FLOAT_EQ(renderer_->paletteSettings().fog, 0.5f);
}

TEST_F(RendererTest, TheSunMapIsDrawnAgainOnlyWhenTheSunOrACasterMoved) {
  camera_ = lookAt({-40, -20, -10}, {-40, 40, 40}, 160.0 / 144);
  renderer_->setCamera(camera_);
  renderer_->setEnv(environment("day", false));
  SkyState sky;
  sky.sun.altitude = 60;
  sky.sun.dir = glm::normalize(glm::dvec3(0, -1, -0.2));
  renderer_->setSky(sky);
  const int drawn = renderer_->sunDrawCount();
  // The sun direction (0, −1, −0.2) has length sqrt(1.04), so its unit y part, 1 / sqrt(1.04) ≈
  // 0.981, is the cosine against the floor, and it is the sun's added light on the floor below.
  const double facing = 1 / std::sqrt(1.04);
  const glm::dvec3 shaded{-40, 40, 34};  // in the shelf's shadow
  // A lamp changes the light, not the map.
  renderer_->setEnv(environment("day", true));
  // Switching the lamp on and back off changes the light but leaves the sun map as it was.
  renderer_->setEnv(environment("day", false));
  EXPECT_EQ(renderer_->sunDrawCount(), drawn);
  // In the shelf's shadow only the ambient 1.75 is left.
  EXPECT_NEAR(lightAt(shaded), 1.75, levelStep);
  // The shelf swung far up: the next change draws the map again, and the floor is lit.
  renderer_->turnObjects({"shelf"}, {-40, -60, 30}, {1, 0, 0}, pi);
  // The shelf moved earlier, but nothing is drawn until this next environment change.
  renderer_->setEnv(environment("day", false));
  EXPECT_EQ(renderer_->sunDrawCount(), drawn + 1);
  // With the caster gone, the shaded point gets the sun as well: 1.75 + 0.981.
  EXPECT_NEAR(lightAt(shaded), 1.75 + facing, levelStep);
  // Asked for, it is drawn whatever moved; the weather changes the light, not the map.
  renderer_->redrawShadows();
  // redrawShadows draws the sun map even though nothing moved since the last draw.
  EXPECT_EQ(renderer_->sunDrawCount(), drawn + 2);
  WeatherState weather;
  weather.cover = 0.9;
  weather.clouds = "stratus";
  renderer_->setWeather(weather, environment("day", false));
  // Stratus at cover 0.9 changes the light but leaves the sun map count as it was.
  EXPECT_EQ(renderer_->sunDrawCount(), drawn + 2);
}

TEST_F(RendererTest, TheSunLightsTheFloorOutsideTheShadowOfItsCasters) {
  renderer_->setEnv(environment("day", false));
  SkyState sky;
  sky.sun.altitude = 60;
  sky.sun.dir = glm::normalize(glm::dvec3(0, -1, -0.2));  // high, in front of the viewer
  renderer_->setSky(sky);
  camera_ = lookAt({-40, -20, -10}, {-40, 40, 40}, 160.0 / 144);
  renderer_->setCamera(camera_);
  const double facing = 1 / std::sqrt(1.04);
  // At z = 10 the floor is in full sun, 1.75 + 0.981.
  EXPECT_NEAR(lightAt({-40, 40, 10}), 1.75 + facing, levelStep);
  // The shelf 20 above the floor casts its shadow 4 farther along +z.
  EXPECT_NEAR(lightAt({-40, 40, 34}), 1.75, levelStep);
  // The shadow is shifted 20 x 0.2 = 4 along z, so the floor at z = 34 is shaded while the floor
  // at z = 24 is lit again.
  EXPECT_NEAR(lightAt({-40, 40, 24}), 1.75 + facing, levelStep);
}

TEST_F(RendererTest, DarkNightDimsTheTableAndLowersTheDeepShadow) {
  renderer_->setEnv(environment("night", false));
  // On the dark night, with the lamp off, the deep-shadow limit drops to 0.1; with the lamp on it
  // is 0.7.
  EXPECT_FLOAT_EQ(renderer_->paletteSettings().deepBelow, 0.1f);
  EXPECT_EQ(renderer_->colourTable().texel(0, 0)[0], 50);  // plaster, 184 x 0.42 x 0.65
  renderer_->setEnv(environment("night", true));
  EXPECT_FLOAT_EQ(renderer_->paletteSettings().deepBelow, 0.7f);
  // With the lamp on, the same texel of the colour table is brighter again.
  EXPECT_EQ(renderer_->colourTable().texel(0, 0)[0], 77);
}

TEST_F(RendererTest, PaintVariantsFollowTheTokens) {
  renderer_->setEnv(environment("day", false));
  renderer_->renderPicture();
  // The pot's point, at x = −30 + 6, is the same on both nights, so only its paint can change
  // between the two checks.
  const glm::ivec2 pot = pixelOf(camera_, {-30 + 6, 30, 60}, 160, 144);
  EXPECT_EQ(gbufferAt(renderer_->gbufferTexels(), pot)[0], *palette_.indexOf("plaster"));
  renderer_->setEnv(environment("night", false));
  renderer_->renderPicture();
  // The night stage picks another paint variant for the same point.
  EXPECT_EQ(gbufferAt(renderer_->gbufferTexels(), pot)[0], *palette_.indexOf("gap"));
}

TEST_F(RendererTest, TheTopOpaqueLayerShowsWhetherPlainOrTextured) {
  const std::uint8_t gap = std::uint8_t(*palette_.indexOf("gap"));
  // Both textures are one pixel holding the gap index in red; alpha 255 makes one opaque and alpha
  // 0 makes the other fully clear.
  textures_["textures/gap.png"] = TextureImage{1, 1, {gap, 0, 0, 255}};
  textures_["textures/clear.png"] = TextureImage{1, 1, {gap, 0, 0, 0}};
  const Json plaster = {{"color", "plaster"}}, wood = {{"color", "woodD"}};
  const Json gapTexture = {{"texture", "textures/gap.png"}}, clearTexture = {{"texture", "textures/clear.png"}};
  // Each case lists layers from bottom to top. The expected colour is that of the topmost layer
  // that is not fully clear, so {wood, clear} shows woodD and {clear, plaster, clear} shows
  // plaster.
  const struct {
    Json layers;
    std::string shows;
  } cases[] = {{Json::array({plaster, wood}), "woodD"},
               {Json::array({wood, plaster, wood}), "woodD"},
               {Json::array({plaster, gapTexture}), "gap"},
               {Json::array({wood, clearTexture}), "woodD"},
               {Json::array({clearTexture, plaster, clearTexture}), "plaster"}};
  // One panel a case, side by side in front of the wall.
  Json json = testing::roomJson();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Panel i is 14 wide and starts at x = −50 + 20i, so panels 20 apart leave a gap of 6; all lie
    // at z = 98, just in front of the wall at 100.
    const double left = -50 + 20.0 * double(i);
    Json panel = Json::parse(R"({"parts": [{"shape": "quad", "u": [14, 0, 0], "v": [0, -20, 0]}]})");
    panel["id"] = "panel-" + std::to_string(i);
    panel["parts"][0]["origin"] = Json::array({left, 30, 98});
    panel["parts"][0]["face"]["layers"] = cases[i].layers;
    json["objects"].push_back(panel);
  }
  const RoomDefinition room = parseRoomDefinition(json, "rooms/test.json");
  // A separate renderer is built for this room with the panels added, and the fixture's renderer
  // is left as it was.
  Renderer renderer(160, 144, room, palette_, textures_, nullptr);
  renderer.setCamera(camera_);
  renderer.setEnv(environment("day", true));
  renderer.renderPicture();
  const std::vector<std::uint8_t> texels = renderer.gbufferTexels();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The centre of a panel is at its left edge + 7 in x and 20 − 10 = ... its top y of 30 less
    // half its height of 20, which gives (−43 + 20i, 20).
    const glm::ivec2 centre = pixelOf(camera_, {-43 + 20.0 * double(i), 20, 98}, 160, 144);
    EXPECT_EQ(gbufferAt(texels, centre)[0], *palette_.indexOf(cases[i].shows)) << cases[i].layers.dump();
  }
}

TEST_F(RendererTest, SeasonDensityHidesFoliageItemsBySeed) {
  const RenderEnvironment env = environment("day", true);
  // The leaf balls carry seeds ellipsoidSeed(0) to ellipsoidSeed(3) in order.
  const double seeds[4] = {ellipsoidSeed(0), ellipsoidSeed(1), ellipsoidSeed(2), ellipsoidSeed(3)};
  for (const double density : {0.0, 0.6, 1.0}) {
    SeasonDefinition season;
    season.density = density;
    renderer_->setSeason(&season, env);
    renderer_->renderPicture();
    const std::vector<std::uint8_t> texels = renderer_->gbufferTexels();
    for (int item = 0; item < 4; ++item) {
      // Ball item sits at x = 20 + 8 x item, y = 30, z = 80.
      const glm::ivec2 pixel = pixelOf(camera_, {20.0 + 8 * item, 30, 80}, 160, 144);
      const bool shown = gbufferAt(texels, pixel)[0] == *palette_.indexOf("treeLeaf");
      // A ball shows exactly when its seed is at most the density.
      EXPECT_EQ(shown, seeds[item] <= density) << "item " << item << " at density " << density;
    }
  }
}

TEST_F(RendererTest, FromInsideALeafBallItsInnerSideShows) {
  // The leaf balls are drawn from their outer side only, unless the near plane cuts one open.
  renderer_->setEnv(environment("day", true));
  // The camera sits at the centre of the first ball, (20, 30, 80), and looks along +z.
  const CameraPose inside = lookAt({20, 30, 80}, {20, 30, 200}, 160.0 / 144);
  renderer_->setCamera(inside);
  renderer_->renderPicture();
  const std::vector<std::uint8_t> texels = renderer_->gbufferTexels();
  // (80, 72) is the middle pixel of the 160 by 144 picture.
  EXPECT_EQ(gbufferAt(texels, {80, 72})[0], *palette_.indexOf("treeLeaf"));
  // The fixture's camera is put back.
  renderer_->setCamera(camera_);
}

TEST_F(RendererTest, PickPointAtAndLocate) {
  renderer_->setEnv(environment("day", true));
  const auto toScreen = [&](const glm::dvec3& p) {
    // The point is turned into render space and then projected, and the division by w gives the
    // screen coordinates that pick, pointAt and boxDistance take.
    const glm::dvec4 clip = camera_.projection * camera_.view * glm::dvec4(contentToRender(p), 1);
    return glm::dvec2(clip) / clip.w;
  };
  const glm::dvec2 wallPoint = toScreen({-20, 0, 100});
  const auto hit = renderer_->pick(wallPoint.x, wallPoint.y);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->name, "wall");
  // The hit's distance is measured from the camera's position, (30, −10, 0).
  EXPECT_NEAR(hit->distance, glm::length(glm::dvec3(-20, 0, 100) - glm::dvec3(30, -10, 0)), 1e-6);
  const glm::dvec2 floorPoint = toScreen({10, 40, 50});
  const auto at = renderer_->pointAt(floorPoint.x, floorPoint.y);
  ASSERT_TRUE(at);
  EXPECT_NEAR(at->x, 10, 1e-6);
  // pointAt reports the floor point's content x and z, here 10 and 50, as its x and y.
  EXPECT_NEAR(at->y, 50, 1e-6);
  const auto box = renderer_->boxDistance(wallPoint.x, wallPoint.y, {-30, -10, 95}, {-10, 10, 105});
  ASSERT_TRUE(box);
  // The box's near face, at z = 95, lies in front of the wall at 100, so it is met first along the
  // same ray.
  EXPECT_LT(*box, hit->distance);

  const auto where = renderer_->locate("blocker");
  ASSERT_TRUE(where);
  // The blocker's point is expected at content (0, 0, 79), and a tolerance of 0.05 in screen units
  // allows for the whole pixels of its mask.
  const glm::dvec2 blocker = toScreen({0, 0, 79});
  EXPECT_NEAR(where->x, blocker.x, 0.05);
  EXPECT_NEAR(where->y, blocker.y, 0.05);
  EXPECT_FALSE(renderer_->locate("nothing-here"));
}

TEST_F(RendererTest, APropShowsWherePlacedAndNowhereWhenHidden) {
  renderer_->setEnv(environment("night", true));
  renderer_->renderPicture();
  const std::vector<std::uint8_t> without = renderer_->gbufferTexels();
  // A second blocker, hidden until placed, then 20 nearer the camera than the first.
  const auto blocker = std::find_if(room_.objects.begin(), room_.objects.end(),
                                    [](const ObjectDefinition& object) { return object.id == "blocker"; });
  ASSERT_NE(blocker, room_.objects.end());
  // The prop is a copy of the room's blocker, added as a second object.
  const PropId prop = renderer_->addProp(*blocker);
  renderer_->placeProp(prop, std::nullopt);
  renderer_->renderPicture();
  EXPECT_EQ(renderer_->gbufferTexels(), without) << "a hidden prop drew";
  // Once placed 20 toward the camera, the copy is no longer behind the first blocker, so the
  // G-buffer must change.
  renderer_->placeProp(prop, contentTransformToRender(glm::translate(glm::dmat4(1.0), {0, 0, -20})));
  renderer_->renderPicture();
  EXPECT_NE(renderer_->gbufferTexels(), without) << "a placed prop did not show";
  renderer_->placeProp(prop, std::nullopt);
  renderer_->renderPicture();
  // Hiding the prop again must bring back the G-buffer byte for byte.
  EXPECT_EQ(renderer_->gbufferTexels(), without) << "a prop hidden again still drew";
}

TEST_F(RendererTest, ResizeFollowsTheContainer) {
  // A container of 1000 by 600 gives 240 by 144, the same as fitRenderSize gives for a wide
  // container.
  const auto fit = renderer_->fit(1000, 600);
  ASSERT_TRUE(fit);
  EXPECT_EQ(renderer_->size(), glm::ivec2(240, 144));
  renderer_->setEnv(environment("day", true));
  renderer_->renderPicture();
  // The G-buffer follows the new size: 240 x 144 pixels at four bytes each.
  EXPECT_EQ(renderer_->gbufferTexels().size(), 240u * 144 * 4);
}

TEST_F(RendererTest, ThePictureIsAPngOfThePaletteColours) {
  renderer_->setEnv(environment("night", true));
  ColourTarget screen = makeColourTarget(640, 576);
  // 640 by 576 is four times the 160 by 144 picture in each direction.
  renderer_->render(screen.framebuffer.id(), {0, 0, 640, 576});
  const std::vector<std::uint8_t> png = renderer_->pixels();
  ASSERT_GT(png.size(), 8u);
  // The second byte of every PNG signature is 'P'.
  EXPECT_EQ(png[1], 'P');
  const auto save = [](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // Both images are written to NOOK_BINARY_DIR so they can be looked at after the run.
    std::ofstream(std::string(NOOK_BINARY_DIR) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  };
  save("render_test_room.png", png);
  // The enlarged screen: every picture pixel a hard 4 by 4 block.
  std::vector<std::uint8_t> screenPixels(640u * 576 * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.framebuffer.id());
  glReadPixels(0, 0, 640, 576, GL_RGBA, GL_UNSIGNED_BYTE, screenPixels.data());
  // Every pixel of a 4 by 4 block must equal the block's first pixel, which only holds if the
  // picture is enlarged by nearest sampling.
  for (int y = 0; y < 576; y += 4)
    for (int x = 0; x < 640; x += 4)
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx)
          ASSERT_EQ(std::memcmp(&screenPixels[(std::size_t(y) * 640 + x) * 4],
                                &screenPixels[(std::size_t(y + dy) * 640 + x + dx) * 4], 4),
                    0);
  std::vector<std::uint8_t> topDown(screenPixels.size());
  // glReadPixels returns the bottom row first, so the rows are reversed before encoding.
  for (int y = 0; y < 576; ++y)
    std::memcpy(&topDown[std::size_t(y) * 640 * 4], &screenPixels[std::size_t(575 - y) * 640 * 4], 640 * 4);
  save("render_test_screen.png", encodePng(topDown, 640, 576));
}

}  // namespace
}  // namespace nook::render
