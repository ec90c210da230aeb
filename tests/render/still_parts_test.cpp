// The kept G-buffer of the still parts: a frame that starts from it must equal, texel for
// texel, a frame that draws every part, through every kind of change, and it is drawn again
// only when what it shows has changed.
#include <functional>

#include <gtest/gtest.h>

#include "tests/render/fixtures.h"
#include "tests/render/headless_gl.h"

namespace nook::render {
namespace {

using testing::catOnTheFloorAt;
using testing::lookAt;

// Holds two renderers over the same room and palette: kept_ starts each frame from its kept
// G-buffer of still parts, while whole_ has that turned off and draws every part every frame, so
// any texel where they differ shows the kept buffer out of date.
class StillPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NOOK_NEED_GL();
    palette_ = testing::testPalette();
    auto json = testing::roomJson();
    // The bush sways, so it moves from the kept parts to the moving ones when the wind blows.
    json["objects"][6]["parts"][0]["sway"] = {{"base", 33}, {"amount", 0.08}};
    room_ = parseRoomDefinition(json, "rooms/test.json");
    kept_ = std::make_unique<Renderer>(160, 144, room_, palette_, textures_, nullptr);
    whole_ = std::make_unique<Renderer>(160, 144, room_, palette_, textures_, nullptr);
    whole_->keepStillParts(false);
    // Both renderers need one camera before the first frame; the aspect 160/144 matches the 160 by
    // 144 picture they were made with.
    both([](Renderer& r) { r.setCamera(lookAt({30, -10, 0}, {0, 10, 100}, 160.0 / 144)); });
  }

  // Applies one change to kept_ and then to whole_, so after each step the two renderers hold the
  // same state.
  void both(const std::function<void(Renderer&)>& change) {
    change(*kept_);
    change(*whole_);
  }

  // Builds an environment naming the stage and a single light, "desk", switched on or off.
  static RenderEnvironment environment(std::string stage, bool lampOn) {
    RenderEnvironment env;
    env.stage = std::move(stage);
    env.lights = {{"desk", lampOn}};
    return env;
  }

  Palette palette_;
  RoomDefinition room_;
  TextureMap textures_;
  std::unique_ptr<Renderer> kept_;
  std::unique_ptr<Renderer> whole_;
};

TEST_F(StillPartsTest, AFrameFromTheKeptPartsEqualsOneDrawnWhole) {
  struct Step {
    const char* name;
    std::function<void(Renderer&)> change;
  };
  // The steps build on each other and are never reset, so each one is checked on top of every
  // earlier change; for example the lamp stays off from its step until the day step switches it on
  // again.
  const Step steps[] = {
      {"night with the lamp on", [](Renderer& r) { r.setEnv(environment("night", true)); }},
      {"the cat's blob on the floor", [](Renderer& r) { r.setCatShadow(catOnTheFloorAt(-5, 70)); }},
      {"the blob moved under the shelf", [](Renderer& r) { r.setCatShadow(catOnTheFloorAt(-38, 32)); }},
      {"the viewer's blob",
       [](Renderer& r) {
         r.setPlayerShadow(PlayerShadowInput{{10, 40, 50}, {1, 0, 0}, {0, 0, 1}, 12, 6});
       }},
      // As the viewer's own blob lies: around the floor under the eye, reaching behind it.
      {"a blob reaching behind the eye",
       [](Renderer& r) {
         r.setPlayerShadow(PlayerShadowInput{{30, 40, 0}, {0, 0, 1}, {1, 0, 0}, 70, 20});
       }},
      {"the wind sways the bush",
       [](Renderer& r) {
         r.setWind({4, 0, 1.5}, 2.5);
       }},
      {"a later instant of the wind",
       [](Renderer& r) {
         r.setWind({4, 0, 1.5}, 3.1);
       }},
      {"the camera moved",
       [](Renderer& r) {
         r.setCamera(lookAt({-10, 0, 10}, {20, 30, 90}, 160.0 / 144));
       }},
      {"the lamp off", [](Renderer& r) { r.setEnv(environment("night", false)); }},
      {"the pot turned",
       [](Renderer& r) {
         r.turnObjects({"pot"}, {-30, 40, 60}, {0, 0, 1}, 0.4);
       }},
      {"calm again and no blobs",
       [](Renderer& r) {
         r.setWind({0, 0, 0}, 4);
         r.setCatShadow(std::nullopt);
         r.setPlayerShadow(std::nullopt);
       }},
      // A new shape and back before any frame: the kept G-buffer is made anew, empty, both times.
      {"resized away and back between frames",
       [](Renderer& r) {
         // Fitting to a larger shape and then to 640 by 576 must leave the picture at 160 by 144,
         // the size both renderers were made at.
         ASSERT_TRUE(r.fit(1000, 600));
         ASSERT_TRUE(r.fit(640, 576));
         ASSERT_EQ(r.size(), glm::ivec2(160, 144));
       }},
      {"a high sun by day",
       [](Renderer& r) {
         SkyState sky;
         sky.sun.altitude = 60;
         sky.sun.dir = glm::normalize(glm::dvec3(0, -1, -0.2));
         r.setSky(sky);
         r.setEnv(environment("day", true));
       }},
  };
  // Each step draws both renderers and compares the G-buffer texels and then the final pixels;
  // both checks are EXPECT, so a failing step is named and the later steps still run.
  for (const Step& step : steps) {
    both(step.change);
    kept_->renderPicture();
    whole_->renderPicture();
    EXPECT_EQ(kept_->gbufferTexels(), whole_->gbufferTexels()) << step.name;
    EXPECT_EQ(kept_->pixels(), whole_->pixels()) << step.name;
  }
}

// draws holds the expected total of kept-part redraws from stillDrawCount; each expectDraws call
// renders one frame and adds the number of redraws that frame should cost.
TEST_F(StillPartsTest, OnlyChangesDrawTheKeptPartsAgain) {
  kept_->setEnv(environment("night", true));
  kept_->renderPicture();
  int draws = kept_->stillDrawCount();
  const auto expectDraws = [&](int more, const char* what) {
    kept_->renderPicture();
    draws += more;
    EXPECT_EQ(kept_->stillDrawCount(), draws) << what;
  };
  expectDraws(0, "an unchanged frame");
  // A shadow blob, whether placed or moved, costs no redraw; only changes to what the kept parts
  // show do.
  kept_->setCatShadow(catOnTheFloorAt(-5, 70));
  expectDraws(0, "a blob drawn over the kept parts");
  kept_->setCatShadow(catOnTheFloorAt(5, 60));
  expectDraws(0, "a moved blob");
  // Wind at time 1 makes the bush sway and takes it out of the kept set, which costs one redraw; a
  // later instant of the same wind changes only the moving parts.
  kept_->setWind({4, 0, 1.5}, 1);
  expectDraws(1, "the bush starts to sway and leaves the kept parts");
  kept_->setWind({4, 0, 1.5}, 1.5);
  expectDraws(0, "it keeps swaying");
  kept_->setCamera(lookAt({-10, 0, 10}, {20, 30, 90}, 160.0 / 144));
  expectDraws(1, "a new camera");
  // A camera equal to the current one must be treated as no change.
  kept_->setCamera(lookAt({-10, 0, 10}, {20, 30, 90}, 160.0 / 144));
  expectDraws(0, "the same camera set again");
  kept_->setEnv(environment("night", false));
  expectDraws(1, "a lamp switched off");
  // The first turn moves the pot out of the kept parts; later turns of it redraw only the moving
  // parts.
  kept_->turnObjects({"pot"}, {-30, 40, 60}, {0, 0, 1}, 0.2);
  expectDraws(1, "the turned pot leaves the kept parts");
  kept_->turnObjects({"pot"}, {-30, 40, 60}, {0, 0, 1}, 0.3);
  expectDraws(0, "and turns on without them");
}

}  // namespace
}  // namespace nook::render
