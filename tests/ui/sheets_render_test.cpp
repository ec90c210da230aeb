// Each sheet drawn in a bottom sheet at the medium width with the shipped English texts, saved to
// <build>/ui-shots/sheet-*.png to be looked at; pixel checks cover what a colour means there.
#include <filesystem>

#include <gtest/gtest.h>

#include "headless_gl.h"
#include "recording_choices.h"
#include "ui/bottom_sheet.h"
#include "ui/sheets/advanced_sheet.h"
#include "ui/sheets/lights_sheet.h"
#include "ui/sheets/settings_sheet.h"
#include "ui/sheets/world_sheet.h"
#include "ui/theme.h"
#include "ui_test_support.h"

namespace nook::ui {
namespace {

// The sheet content is measured at windowWidth - 40 = 693, the same column width that the sheet
// tests lay out in.
constexpr int windowWidth = 733;
constexpr int windowHeight = 600;

using testing::pixel;
using testing::texts;

class SheetShots : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // On failure create leaves gl_ empty and puts the reason in why. The ASSERT then ends the test
    // before Painter is built on a missing GL context.
    gl_ = testing::HeadlessGl::create(windowWidth, windowHeight, why);
    ASSERT_TRUE(gl_) << "headless GL is needed: " << why;
    // Painter draws through gl_'s submitter, so gl_ has to exist before this line runs.
    painter_ = std::make_unique<Painter>(shaper_, gl_->submitter());
    icons_ = std::make_unique<IconTextures>();
    // create_directories does nothing when the directory already exists. shoot writes every image
    // into it.
    std::filesystem::create_directories(std::string(NOOK_BINARY_DIR) + "/ui-shots");
  }

  // Lays the sheet out fully open, scrolled by `scroll`, draws it and saves sheet-<name>.png.
  RgbaImage shoot(BottomSheet& sheet, const std::string& name, double scroll = 0) {
    // Text sizes come from the window height, and the sheet is laid out to fill the whole window.
    sheet.layout({shaper_, theme::smallText(windowHeight), theme::bodyText(windowHeight)},
                 {{windowWidth, windowHeight}});
    // Scrolling adds to the sheet's current scroll. A caller that shoots the same sheet again with
    // 400 therefore moves on: 0, then 400, then 800.
    if (scroll > 0) sheet.wheel(sheet.body().centre(), scroll);
    painter_->begin({windowWidth, windowHeight}, 1);
    painter_->clear(theme::page);
    sheet.draw(*painter_, *icons_, 1000);
    painter_->end();
    // The frame is read back only after end(), so the drawing is complete.
    RgbaImage image = gl_->read();
    // This is EXPECT, not ASSERT, so a failed write is reported but the image is still returned
    // for the pixel checks.
    EXPECT_TRUE(testing::writePng(image, std::string(NOOK_BINARY_DIR) + "/ui-shots/sheet-" + name + ".png"));
    return image;
  }

  std::unique_ptr<testing::HeadlessGl> gl_;
  TextShaper shaper_;
  std::unique_ptr<Painter> painter_;
  std::unique_ptr<IconTextures> icons_;
  // One object serves as both SheetChoices and SettingsRequests, which the settings sheet takes as
  // two separate arguments.
  testing::RecordingChoices choices_;  // the sheets ask it; nothing is pressed here
};

TEST_F(SheetShots, Lights) {
  auto content = std::make_unique<LightsSheet>(
      LightsSheetInputs{
          {{"desk", std::nullopt, true}, {"floor", std::nullopt, false}, {"ceiling", std::nullopt, true}}},
      choices_, texts());
  // The reference is taken before content is moved into the sheet. The object keeps living inside
  // the sheet, so later queries stay valid.
  LightsSheet& lights = *content;
  BottomSheet sheet(texts().t(LightsSheet::titleKey), std::move(content), nullptr, 0, Motion::reduced);
  const RgbaImage image = shoot(sheet, "lights");
  const Rect track = lights.lightSwitch("desk")->track();
  // The point 6 px inside the desk switch's track, on its centre line, must be the accent colour,
  // because desk was passed as on.
  EXPECT_EQ(image.at(static_cast<int>(track.x + 6), static_cast<int>(track.centre().y)), pixel(theme::accent));
}

TEST_F(SheetShots, WorldWithACustomWeather) {
  auto content = std::make_unique<WorldSheet>(
      WorldSheetInputs{
          "sunset",
          "now",
          "custom",
          {{"spring", {}}, {"summer", {}}, {"turning", {}}, {"autumn", {}}, {"late-autumn", {}}, {"winter", {}}},
          {{"clear", {}}, {"cloudy", {}}, {"windy", {}}, {"rainy", {}}, {"stormy", {}}, {"snowy", {}}, {"foggy", {}}}},
      choices_, texts());
  WorldSheet& world = *content;
  BottomSheet sheet(texts().t(WorldSheet::titleKey), std::move(content), nullptr, 0, Motion::reduced);
  const RgbaImage image = shoot(sheet, "world");
  // Chip rectangles are in the content's own layout coordinates. Adding this offset turns them
  // into window rows.
  const double offset = sheet.body().y - world.bounds().y;  // the body's place on screen
  for (const Rect& chip : world.weather().chipRects()) {
    const int y = static_cast<int>(chip.centre().y + offset);
    // Chips that are scrolled below the window's bottom edge are not drawn, so they are skipped.
    if (y >= windowHeight) continue;
    // The chosen weather is "custom", which matches no preset chip, so no chip may show the
    // accent.
    EXPECT_NE(image.at(static_cast<int>(chip.x + 4), y), pixel(theme::accent)) << "no weather chip is checked";
  }
  // Index 4 is Sunset in the fixed time order Now, Dawn, Morning, Day, Sunset, Night, and "sunset"
  // is the chosen time.
  const Rect sunset = world.time().chipRects()[4];
  EXPECT_EQ(image.at(static_cast<int>(sunset.x + 4), static_cast<int>(sunset.centre().y + offset)),
            pixel(theme::accent));
}

TEST_F(SheetShots, Settings) {
  SettingsSheetInputs inputs{0.5, true, "copied"};
  inputs.canKeepOnTop = true;
  inputs.canAutostart = true;
  inputs.autostart = true;
  auto content = std::make_unique<SettingsSheet>(inputs, choices_, choices_, texts());
  // The height is measured only to count the shots. For example, a height of 1000 gives steps 0, 1
  // and 2 (0, 400 and 800 are all below 1000), so three images.
  const double contentHeight = content->measure({shaper_, 13, 14}, windowWidth - 40).height;
  BottomSheet sheet(texts().t(SettingsSheet::titleKey), std::move(content), nullptr, 0, Motion::reduced);
  // Scrolled through as the advanced sheet is: the view settings and the window switches too.
  for (int step = 0; step * 400 < contentHeight; ++step) {
    // Step 0 shows the top. Each later step scrolls another 400, because the scroll builds up on
    // the same sheet.
    shoot(sheet, "settings-" + std::to_string(step), step == 0 ? 0 : 400);
  }
}

TEST_F(SheetShots, Advanced) {
  WeatherPreset weather;
  weather.precip = "rain";
  weather.intensity = 0.6;
  weather.cover = 0.75;
  weather.wind = {5, 250};
  auto content =
      std::make_unique<AdvancedSheet>(AdvancedSheetInputs{catRoutines(), weather, {}, 62}, choices_, texts());
  // Measured with the same 693-wide column as the settings test, so the step count matches what
  // the sheet shows.
  const double contentHeight = content->measure({shaper_, 13, 14}, windowWidth - 40).height;
  BottomSheet sheet(texts().t(AdvancedSheet::titleKey), std::move(content), nullptr, 0, Motion::reduced);
  // Scrolled through in steps a little shorter than the body, so every part is seen once.
  for (int step = 0; step * 400 < contentHeight; ++step) {
    shoot(sheet, "advanced-" + std::to_string(step), step == 0 ? 0 : 400);
  }
}

}  // namespace
}  // namespace nook::ui
