// Draws the boot screen with the real painter on a headless GL context, checks pixels where the
// layout says things are, and leaves PNGs of each state in <build>/ui-shots/ for a person to look at.
#include <filesystem>

#include <gtest/gtest.h>

#include "headless_gl.h"
#include "ui/boot_colours.h"
#include "ui/boot_screen.h"
#include "ui/painter.h"

namespace nook::ui {
namespace {

constexpr int width = 1000;
constexpr int height = 600;

class BootScreenRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    gl = testing::HeadlessGl::create(width, height, why).release();
    if (gl == nullptr) {
      failure = new std::string(why);
      return;
    }
    shaper = new TextShaper();
    painter = new Painter(*shaper, gl->submitter());
    std::filesystem::create_directories(shotDir());
  }
  static void TearDownTestSuite() {
    delete painter;
    delete shaper;
    delete gl;
    delete failure;
  }
  void SetUp() override { ASSERT_NE(gl, nullptr) << "headless GL is needed: " << *failure; }

  static std::string shotDir() { return std::string(NOOK_BINARY_DIR) + "/ui-shots"; }

  // Draws one frame over a black "scene" and reads it back; saves it under `name`.
  static RgbaImage render(BootScreen& screen, double nowMs, const std::string& name) {
    painter->begin({width, height}, 1);
    painter->clear(Colour::hex(0x000000));
    screen.draw(*painter, {width, height}, nowMs);
    painter->end();
    RgbaImage image = gl->read();
    EXPECT_TRUE(testing::writePng(image, shotDir() + "/" + name + ".png"));
    return image;
  }

  static Rgba8 at(const RgbaImage& image, Point p) { return image.at(static_cast<int>(p.x), static_cast<int>(p.y)); }

  static inline testing::HeadlessGl* gl = nullptr;
  static inline TextShaper* shaper = nullptr;
  static inline Painter* painter = nullptr;
  static inline std::string* failure = nullptr;
};

// Centre of art pixel (x, y) in a picture rectangle.
Point artPixel(const Rect& picture, int x, int y) {
  return {picture.x + (x + 0.5) * picture.width / bootPictureWidth,
          picture.y + (y + 0.5) * picture.height / bootPictureHeight};
}

TEST_F(BootScreenRender, LoadingShowsPictureDotsAndDottedBackground) {
  BootScreen screen(0, Motion::full);
  const RgbaImage image = render(screen, 100, "boot-loading");
  const BootLayout& l = screen.layout();
  EXPECT_EQ(l.picture.width, 288);

  EXPECT_EQ(image.at(0, 0), rgba8(boot::dots));
  EXPECT_EQ(image.at(4, 4), rgba8(boot::dots));
  EXPECT_EQ(image.at(2, 2), rgba8(boot::background));
  EXPECT_EQ(image.at(8, 0), rgba8(boot::dots));

  const RgbaImage art = drawBootPicture(bootPictureFrame(100, Motion::full));
  for (const auto& [x, y] : {std::pair{0, 0}, {20, 14}, {26, 9}, {10, 24}, {3, 4}, {8, 13}}) {
    EXPECT_EQ(at(image, artPixel(l.picture, x, y)), art.at(x, y)) << x << "," << y;
  }

  // At 0.1 s the first dot is lit, the others are not.
  EXPECT_EQ(at(image, l.dots[0].centre()), rgba8(boot::accent));
  EXPECT_EQ(at(image, l.dots[1].centre()), rgba8(boot::line));
  EXPECT_EQ(at(image, l.dots[2].centre()), rgba8(boot::line));
}

TEST_F(BootScreenRender, FailureHidesTheDotsAndShowsThePanel) {
  BootScreen screen(0, Motion::full);
  screen.setFailed(true);
  const RgbaImage image = render(screen, 100, "boot-failed");
  const BootLayout& l = screen.layout();
  ASSERT_TRUE(l.button && l.panel);
  EXPECT_FALSE(l.dotsShown);
  // The button's padding area is plain accent.
  EXPECT_EQ(at(image, {l.button->x + 6, l.button->centre().y}), rgba8(boot::accent));
  EXPECT_EQ(at(image, {l.panel->x + 6, l.panel->centre().y}), rgba8(boot::dots));
  // Some text pixels are drawn in the panel's text colour.
  bool textSeen = false;
  for (int x = static_cast<int>(l.panel->x); x < l.panel->right(); ++x) {
    for (int y = static_cast<int>(l.statusText.y); y < l.button->y; ++y) {
      textSeen = textSeen || image.at(x, y) == rgba8(boot::panelText);
    }
  }
  EXPECT_TRUE(textSeen);

  screen.key("Tab");
  render(screen, 100, "boot-failed-focus");
}

TEST_F(BootScreenRender, WatchdogShowsAReloadButton) {
  BootScreen screen(0, Motion::full);
  screen.showReload();
  const RgbaImage image = render(screen, 31000, "boot-reload");
  ASSERT_TRUE(screen.layout().button);
  EXPECT_EQ(at(image, {screen.layout().button->x + 6, screen.layout().button->centre().y}), rgba8(boot::accent));
}

TEST_F(BootScreenRender, FadeBlendsOverTheSceneAndThenDrawsNothing) {
  BootScreen screen(0, Motion::full);
  screen.startFade(1000);
  const RgbaImage half = render(screen, 1250, "boot-fading");
  const Rgba8 dot = half.at(0, 0);
  EXPECT_NEAR(dot[0], 0x1b / 2.0, 1.0);
  const RgbaImage done = render(screen, 1500, "boot-done");
  EXPECT_EQ(done.at(0, 0), rgba8(0x000000));
  EXPECT_EQ(done.at(500, 300), rgba8(0x000000));
}

TEST_F(BootScreenRender, DenseScreensKeepLogicalLayout) {
  BootScreen screen(0, Motion::full);
  // 400 by 300 logical pixels fill 800 by 600 device pixels of the target.
  painter->begin({400, 300}, 2);
  painter->clear(Colour::hex(0x000000));
  screen.draw(*painter, {400, 300}, 100);
  painter->end();
  const RgbaImage image = gl->read();
  testing::writePng(image, shotDir() + "/boot-scale2.png");
  // The 2 px background dot covers 4 by 4 device pixels.
  EXPECT_EQ(image.at(3, 3), rgba8(boot::dots));
  EXPECT_EQ(image.at(4, 4), rgba8(boot::background));
  EXPECT_EQ(screen.layout().picture.width, 256);  // 64 percent of 400
}

}  // namespace
}  // namespace nook::ui
