// Draws a set of controls with the real painter on a headless GL context and saves the picture
// to <build>/ui-shots/widgets.png, so the look of the controls can be checked by eye; pixel
// checks cover the colours that carry meaning (checked chip, switch on, focus ring).
#include <algorithm>
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "headless_gl.h"
#include "ui/bottom_sheet.h"
#include "ui/button.h"
#include "ui/chip_group.h"
#include "ui/compass_picker.h"
#include "ui/icon_textures.h"
#include "ui/info_card.h"
#include "ui/pixel_icons.h"
#include "ui/range_slider.h"
#include "ui/speech_and_tip.h"
#include "ui/texture.h"
#include "ui/theme.h"
#include "ui/toggle_switch.h"
#include "ui/tool_bar.h"
#include "ui/widget.h"

namespace nook::ui {
namespace {

using testing::pixel;

// One frame holds a column of controls under a WidgetRoot, six loose tool buttons, every pixel
// icon and an info card. The frame is saved as a PNG, then single pixels are sampled where only
// the colour that marks a state should appear. Each sample point is picked inside one region, so a
// wrong state shows up as a different colour rather than a mix.
TEST(WidgetsRender, ControlsDrawInTheThemeColours) {
  std::string why;
  // On failure create returns an empty handle and fills why; the ASSERT ends the test there, so gl
  // is never used empty.
  auto gl = testing::HeadlessGl::create(1000, 600, why);
  ASSERT_TRUE(gl) << "headless GL is needed: " << why;
  TextShaper shaper;
  // The painter submits through this context, so gl->read() after painter.end() returns what the
  // painter drew.
  Painter painter(shaper, gl->submitter());
  IconTextures icons;

  auto column = std::make_unique<Column>(28);
  // add hands ownership to the column and returns a reference, kept so chip rectangles can be
  // queried after layout. The initial value 0.5 selects "Half" at index 2, the chip checked for
  // accent below.
  auto& chips = column->add(std::make_unique<ChipGroup>(
      ChipGroupSettings{"Clouds"},
      std::vector<ChipOption>{{0.0, "Clear"}, {0.25, "Few"}, {0.5, "Half"}, {0.75, "Most"}, {1.0, "Overcast"}}, 0.5,
      nullptr));
  auto& lamp = column->add(std::make_unique<ToggleSwitch>("Desk lamp", true, nullptr));
  column->add(std::make_unique<ToggleSwitch>("Floor lamp", false, nullptr));
  auto& music = column->add(std::make_unique<RangeSlider>("Music", SliderRange{0, 100, 1}, 50, nullptr, nullptr));
  music.text = "50%";
  column->add(std::make_unique<Button>(ButtonKind::action, "Show tips again", "", nullptr));
  column->add(std::make_unique<Button>(ButtonKind::pill, "Reset", "", nullptr));
  WidgetRoot root(std::move(column));
  const LayoutContext layout{shaper, 13, 14};
  const Rect sheet{40, 30, 520, 540};
  root.layout(layout, sheet.inset(24, 24));
  // After layout, Tab focuses the first enabled control, which is the first chip; the focus-ring
  // sample left of that chip depends on this.
  root.key("Tab", false);  // focus ring on the first chip

  const char* tools[] = {"bulb", "info", "wand", "home", "sun", "sliders"};
  std::vector<std::unique_ptr<Button>> bar;
  for (int i = 0; i < 6; ++i) {
    bar.push_back(std::make_unique<Button>(ButtonKind::tool, tools[i], tools[i], nullptr));
    // Buttons outside a WidgetRoot need arrange called directly. i % 3 and i / 3 place the six in
    // three columns and two rows at a 64 px pitch; for example i = 4 lands at (664, 104).
    bar.back()->arrange(layout, {600.0 + (i % 3) * 64, 40.0 + (i / 3) * 64, 56, 56});
  }
  // One button is set expanded and one disabled, so both states appear in the saved picture.
  bar[4]->expanded = true;
  bar[3]->enabled = false;

  painter.begin({1000, 600}, 1);
  painter.clear(theme::page);
  // The shadow goes first so the panel box drawn next covers its inner part.
  painter.shadow(sheet, theme::radiusLarge, {0, -8, 20, theme::shadow});
  painter.box(sheet, {theme::panel, theme::line, 1, theme::radiusLarge});
  root.draw(painter, icons, 0);
  // Widgets drawn without a root take a DrawContext directly, here at time 0.
  DrawContext context{painter, icons, 0, nullptr};
  for (const auto& b : bar) b->draw(context);
  int i = 0;
  const Rect cloudBox{600, 220, 48, 48};
  // Icons run six to a row at a 60 px pitch from (600, 220), so the box for i = 0 equals cloudBox;
  // the glyph checks below assume the first name is the cloud.
  for (std::string_view name : pixelIconNames()) {
    const Rect box{600.0 + (i % 6) * 60, 220.0 + (i / 6) * 60, 48, 48};
    painter.box(box, {theme::raised, theme::line, 1, theme::radiusSmall});
    // Odd icons are tinted accent and even ones text, so the first icon is drawn in theme::text,
    // as the middle-row check expects.
    icons.draw(painter, name, box, i % 2 ? theme::accent : theme::text);
    ++i;
  }
  InfoCard card({"07:05 PM", "Mon, Jul 15", "21°", "Light rain", "rain", "Sleeping in the basket"});
  // The card is measured at width 360 first, so arrange gets the height its texts need.
  card.arrange(layout, {600, 380, 360, card.measure(layout, 360).height});
  card.draw(context);
  painter.end();

  const RgbaImage image = gl->read();
  std::filesystem::create_directories(std::string(NOOK_BINARY_DIR) + "/ui-shots");
  EXPECT_TRUE(testing::writePng(image, std::string(NOOK_BINARY_DIR) + "/ui-shots/widgets.png"));

  // Each icon shows its own glyph (cloud: empty top row, filled middle), even though its texture
  // was created in the middle of the frame.
  const Rect cloud = pixelIconRect(cloudBox, 12, 1);
  // With 12 cells at scale 1 the glyph rectangle is a whole number of pixels per cell. cellPixel
  // samples the centre of cell (x, y); for x = 5 that is cloud.x + 5.5 * cell.
  const double cell = cloud.width / 12;
  auto cellPixel = [&](int x, int y) {
    return image.at(static_cast<int>(cloud.x + (x + 0.5) * cell), static_cast<int>(cloud.y + (y + 0.5) * cell));
  };
  // The cloud's top row is empty, so the raised box shows through; its middle row is filled in the
  // text tint.
  EXPECT_EQ(cellPixel(5, 0), pixel(theme::raised));
  EXPECT_EQ(cellPixel(5, 6), pixel(theme::text));

  // Index 2 is the checked "Half" chip; 4 px inside its left edge lies on its accent fill.
  const Rect half = chips.chipRects()[2];
  EXPECT_EQ(image.at(static_cast<int>(half.x + 4), static_cast<int>(half.centre().y)), pixel(theme::accent))
      << "the checked chip";
  // 3 px left of the first chip is outside the chip itself, where the focus ring is drawn in the
  // text colour.
  const Rect clear = chips.chipRects()[0];
  EXPECT_EQ(image.at(static_cast<int>(clear.x - 3), static_cast<int>(clear.centre().y)), pixel(theme::text))
      << "the focus ring around the focused chip";
  // The track is 44 wide and the knob 16, sitting 4.6 from the far end when on, so the knob starts
  // 23.4 in. A point 6 px in is bare track, accent because the switch is on.
  EXPECT_EQ(image.at(static_cast<int>(lamp.track().x + 6), static_cast<int>(lamp.track().centre().y)),
            pixel(theme::accent))
      << "a switch that is on";
  EXPECT_EQ(image.at(static_cast<int>(lamp.knob().centre().x), static_cast<int>(lamp.knob().centre().y)),
            pixel(theme::panel));
}

// The screen keeps what the painter did not touch from the frame before, so every pixel it
// changes must lie in one of the rectangles it reports.
TEST(WidgetsRender, EveryPixelPaintedLiesInThePaintedRectangles) {
  std::string why;
  auto gl = testing::HeadlessGl::create(1000, 600, why);
  ASSERT_TRUE(gl) << "headless GL is needed: " << why;
  TextShaper shaper;
  Painter painter(shaper, gl->submitter());
  IconTextures icons;
  const LayoutContext layout{shaper, 13, 14};
  // Green first, so any pixel the frame touches differs from the Rgba8 the scan below skips.
  gl->fill(Colour::hex(0x00ff00));

  // This frame has no clear, so painted() holds only the regions the draws below report.
  painter.begin({1000, 600}, 1);
  const Rect cardBox{40, 30, 520, 120};
  painter.shadow(cardBox, theme::radiusLarge, {0, -8, 20, theme::shadow});
  painter.box(cardBox, {theme::panel, theme::line, 1, theme::radiusLarge});
  InfoCard card({"07:05 PM", "Mon, Jul 15", "21°", "Light rain", "rain", "Sleeping in the basket"});
  // The info card is arranged well away from cardBox, so the shadowed box, the card and the bar
  // give separate regions.
  card.arrange(layout, {600, 380, 360, card.measure(layout, 360).height});
  DrawContext context{painter, icons, 0, nullptr};
  card.draw(context);
  const char* tools[] = {"bulb", "info", "wand"};
  std::vector<std::unique_ptr<Button>> bar;
  for (int i = 0; i < 3; ++i) {
    bar.push_back(std::make_unique<Button>(ButtonKind::tool, tools[i], tools[i], nullptr));
    bar.back()->arrange(layout, {12.0 + i * 64, 532, 56, 56});
    bar.back()->draw(context);
  }
  painter.end();
  // painted() is read after end(), once the frame is finished.
  const std::vector<Rect> painted = painter.painted();
  EXPECT_LT(painted.size(), 6u) << "a card and its contents make one rectangle, the bar another";

  const RgbaImage image = gl->read();
  int changed = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y) == Rgba8{0, 255, 0, 255}) continue;
      ++changed;
      const bool reported = std::any_of(painted.begin(), painted.end(), [&](const Rect& r) {
        // Rectangles are widened to whole pixels with floor and ceil, so anti-aliased pixels on
        // fractional edges count as inside; the right and bottom edges are exclusive.
        return x >= std::floor(r.x) && x < std::ceil(r.right()) && y >= std::floor(r.y) && y < std::ceil(r.bottom());
      });
      // ASSERT stops at the first unreported pixel instead of failing once per pixel.
      ASSERT_TRUE(reported) << x << ", " << y;
    }
  // A frame that changed nothing would pass the scan vacuously.
  EXPECT_GT(changed, 0);

  // The same painter runs a second frame; a clear reports one rectangle covering the whole screen.
  painter.begin({1000, 600}, 1);
  painter.clear(theme::page);
  painter.end();
  EXPECT_EQ(painter.painted(), (std::vector<Rect>{{0, 0, 1000, 600}})) << "a clear paints everything";
}

TEST(WidgetsRender, SheetOpenAndSliding) {
  std::string why;
  auto gl = testing::HeadlessGl::create(1000, 600, why);
  ASSERT_TRUE(gl) << "headless GL is needed: " << why;
  TextShaper shaper;
  Painter painter(shaper, gl->submitter());
  IconTextures icons;

  auto column = std::make_unique<Column>(28);
  // These options carry string values, and the initial value picks "live".
  column->add(std::make_unique<ChipGroup>(ChipGroupSettings{"Time of day"},
                                          std::vector<ChipOption>{{std::string("live"), "Live"},
                                                                  {std::string("dawn"), "Dawn"},
                                                                  {std::string("day"), "Day"},
                                                                  {std::string("dusk"), "Dusk"},
                                                                  {std::string("night"), "Night"}},
                                          ChipValue(std::string("live")), nullptr));
  column->add(std::make_unique<ChipGroup>(ChipGroupSettings{"Season"},
                                          std::vector<ChipOption>{{std::string("now"), "Now"},
                                                                  {std::string("spring"), "Spring"},
                                                                  {std::string("summer"), "Summer"},
                                                                  {std::string("autumn"), "Autumn"},
                                                                  {std::string("winter"), "Winter"}},
                                          ChipValue(std::string("winter")), nullptr));
  column->add(std::make_unique<ToggleSwitch>("Desk lamp", true, nullptr));
  BottomSheet sheet("World", std::move(column), nullptr, 0, Motion::full);
  // The sheet gets only the screen size and places itself within it.
  sheet.layout({shaper, 13, 14}, {{1000, 600}});

  // Both frames use the one layout and differ only in the time passed to draw; the time also names
  // the saved file.
  for (const auto& [now, name] : {std::pair{400.0, "sheet-open"}, {60.0, "sheet-sliding"}}) {
    painter.begin({1000, 600}, 1);
    painter.clear(theme::page);
    // A stand-in for the room picture behind the sheet.
    painter.box({300, 40, 400, 360}, {Colour::hex(0x2a4072)});
    sheet.draw(painter, icons, now);
    painter.end();
    const RgbaImage image = gl->read();
    EXPECT_TRUE(testing::writePng(image, std::string(NOOK_BINARY_DIR) + "/ui-shots/" + name + ".png"));
    // Exact pixels are checked only in the open frame, where sheet() matches what was drawn.
    if (now == 400.0) {
      const Rect s = sheet.sheet();
      EXPECT_EQ(image.at(static_cast<int>(s.x + 40), static_cast<int>(s.bottom() - 3)), pixel(theme::panel))
          << "no border along the bottom edge";
      bool border = false;  // the side border, anti-aliased across the fractional edge
      // The side edge is fractional, so three columns around s.x are scanned, and any whose green
      // channel is brighter than the panel's counts as border.
      for (int x = static_cast<int>(s.x) - 1; x <= static_cast<int>(s.x) + 1; ++x) {
        border = border || image.at(x, static_cast<int>(s.y + 100))[1] > pixel(theme::panel)[1];
      }
      EXPECT_TRUE(border);
    }
  }
}

TEST(WidgetsRender, WeatherSheetWithCompassScrolls) {
  std::string why;
  auto gl = testing::HeadlessGl::create(1000, 600, why);
  ASSERT_TRUE(gl) << "headless GL is needed: " << why;
  TextShaper shaper;
  Painter painter(shaper, gl->submitter());
  IconTextures icons;

  auto column = std::make_unique<Column>(28);
  column->add(std::make_unique<ChipGroup>(
      ChipGroupSettings{"Wind"},
      std::vector<ChipOption>{{0.0, "Calm"}, {3.0, "Breeze"}, {8.0, "Windy"}, {14.0, "Gale"}}, 3.0, nullptr));
  auto& compass = column->add(std::make_unique<CompassPicker>("Wind from", 250, nullptr));
  column->add(std::make_unique<ChipGroup>(
      ChipGroupSettings{"Clouds"},
      std::vector<ChipOption>{{0.0, "Clear"}, {0.25, "Few"}, {0.5, "Half"}, {0.75, "Most"}, {1.0, "Overcast"}}, 0.5,
      nullptr));
  column->add(std::make_unique<ChipGroup>(
      ChipGroupSettings{"Fog"}, std::vector<ChipOption>{{0.0, "None"}, {0.3, "Haze"}, {0.7, "Thick"}}, 0.0, nullptr));
  // Reduced motion is chosen so the sheet drawn at time 0 is the one checked for scroll.
  BottomSheet sheet("Advanced", std::move(column), nullptr, 0, Motion::reduced);
  sheet.layout({shaper, 13, 14}, {{1000, 600}});
  // A wheel step of 60 over the body is taken in full, which means the content is tall enough that
  // the scroll is not clamped.
  sheet.wheel(sheet.body().centre(), 60);
  EXPECT_DOUBLE_EQ(sheet.scroll(), 60);

  painter.begin({1000, 600}, 1);
  painter.clear(theme::page);
  sheet.draw(painter, icons, 0);
  painter.end();
  const RgbaImage image = gl->read();
  EXPECT_TRUE(testing::writePng(image, std::string(NOOK_BINARY_DIR) + "/ui-shots/sheet-weather.png"));
  // The initial value 250 selects the compass point named "w", shown in slot 3.
  EXPECT_EQ(compassPoints()[compass.selected()].name, "w");
  // The selected cell (w, slot 3) is accent, drawn 60 px higher for the scroll.
  const Rect w = compass.cell(3);
  // cell() gives the unscrolled layout position, so 60 is subtracted to reach the drawn cell.
  EXPECT_EQ(image.at(static_cast<int>(w.x + 4), static_cast<int>(w.centre().y - 60)), pixel(theme::accent));
  // Nothing of the body is drawn over the header.
  EXPECT_EQ(image.at(static_cast<int>(sheet.sheet().x + 30), static_cast<int>(sheet.sheet().y + 50)),
            pixel(theme::panel));
}

TEST(WidgetsRender, StageOverlaysToolBarAndCard) {
  std::string why;
  auto gl = testing::HeadlessGl::create(1000, 600, why);
  ASSERT_TRUE(gl) << "headless GL is needed: " << why;
  TextShaper shaper;
  Painter painter(shaper, gl->submitter());
  IconTextures icons;
  const LayoutContext layout{shaper, 13, 14};

  // A portrait-like column: the picture, the bar right under it, the card under the bar.
  const Rect canvas{320, 12, 360, 324};
  // The tip is measured 24 narrower than the canvas, the width placeOnStage gives it: 576 for a
  // 600-wide stage in the tip test.
  TipCard tip("Drag to look around. Tap the floor to walk there.", "Got it", nullptr, 0, Motion::full);
  tip.arrange(layout, TipCard::placeOnStage(canvas, tip.measure(layout, canvas.width - 24).height));
  const SpeechLineLayout speech = layoutSpeechLine(shaper, canvas, "The kettle is still warm.", 14);
  // Only "lights" is in group 0; the other three share group 1, which the bar pushes to the far
  // end.
  ToolBar bar({{"lights", "bulb", "Lights", 0, nullptr},
               {"home", "home", "Home", 1, nullptr},
               {"world", "sun", "World", 1, nullptr},
               {"settings", "sliders", "Settings", 1, nullptr}});
  // The bar sits 4 below the canvas and the card at +72, which leaves 12 between the 56-high bar
  // and the card.
  bar.arrange(layout, {canvas.x, canvas.bottom() + 4, canvas.width, 56});
  // Opening a sheet marks only the "world" button expanded, which gives it the accent border
  // sampled below.
  bar.setOpenSheet("world");
  bar.button("home")->enabled = false;
  InfoCard card({"07:05 PM", "Mon, Jul 15", "3°", "Snow", "snow", "Watching the window"});
  card.arrange(layout, {canvas.x, canvas.bottom() + 72, canvas.width, card.measure(layout, canvas.width).height});

  painter.begin({1000, 600}, 1);
  painter.clear(theme::page);
  painter.box(canvas.outset(4), {theme::line});
  painter.box(canvas, {Colour::hex(0x1c2a58)});
  // At time 400 the tip, whose fade runs 300 from its start time of 0 in the tip test, is fully
  // shown.
  DrawContext context{painter, icons, 400, nullptr};
  tip.draw(context);
  drawSpeechLine(painter, speech, 14);
  bar.draw(context);
  card.draw(context);
  painter.end();
  const RgbaImage image = gl->read();
  EXPECT_TRUE(testing::writePng(image, std::string(NOOK_BINARY_DIR) + "/ui-shots/stage.png"));
  // 3 px inside the speech box's left edge is its panel fill.
  EXPECT_EQ(image.at(static_cast<int>(speech.box.x + 3), static_cast<int>(speech.box.centre().y)), pixel(theme::panel));
  const Rect world = bar.button("world")->bounds();
  // The top edge of the expanded button is its accent border.
  EXPECT_EQ(image.at(static_cast<int>(world.x + 20), static_cast<int>(world.y)), pixel(theme::accent))
      << "the open sheet's button has an accent border";
}

TEST(WidgetsRender, AFrameAskingForWhatTheLastOneDrewRepeatsIt) {
  std::string why;
  auto gl = testing::HeadlessGl::create(400, 300, why);
  ASSERT_TRUE(gl) << "headless GL is needed: " << why;
  TextShaper shaper;
  Painter painter(shaper, gl->submitter());
  // A 4 by 4 texture of one colour, later replaced to show that texture contents count in the
  // comparison.
  Texture picture(RgbaImage(4, 4, rgba8(0x3060a0)));
  // Defaults describe the reference frame; each case below changes one field.
  struct Card {
    double x = 20;
    Colour fill = theme::panel;
    std::string text = "Drag to look around";
  };
  // frame() records draws but never ends the frame, so repeats() can compare it with the recorded
  // drawing without presenting anything.
  const auto frame = [&](const Card& card) {
    painter.begin({400, 300}, 1);
    const Rect box{card.x, 20, 300, 60};
    painter.shadow(box, theme::radiusLarge, {0, 4, 12, theme::shadow});
    painter.box(box, {card.fill, theme::line, 1, theme::radiusLarge});
    painter.textLine(card.text, TextStyle{14}, {card.x + 16, 40}, theme::text);
    painter.image(picture, {card.x + 250, 30, 40, 40});
  };
  frame({});
  // Only this frame is ended, so drawing() returns its record.
  painter.end();
  const std::optional<Painter::Drawing> drawn = painter.drawing();
  ASSERT_TRUE(drawn);
  const RgbaImage shown = gl->read();

  frame({});
  EXPECT_TRUE(painter.repeats(drawn));
  struct Case {
    const char* what;
    Card card;
  };
  // One change each: x 21 instead of 20, another fill, the same glyphs in another order, and a
  // glyph ("!") absent from the first frame.
  const Case changes[] = {
      {"moved a pixel", {21}},
      {"another fill", {20, theme::raised}},
      {"other words, the same glyphs", {20, theme::panel, "look around to Drag"}},
      {"a glyph never drawn", {20, theme::panel, "Drag to look around!"}},
  };
  for (const Case& c : changes) {
    frame(c.card);
    EXPECT_FALSE(painter.repeats(drawn)) << c.what;
  }
  // None of the compared frames was ended, so the screen still equals the first read.
  EXPECT_EQ(gl->read().pixels, shown.pixels) << "frames that were not ended drew nothing";

  // Same commands, new texture contents, so the old record no longer matches.
  picture.update(RgbaImage(4, 4, rgba8(0xa06030)));
  frame({});
  EXPECT_FALSE(painter.repeats(drawn)) << "a texture it samples changed";
  painter.end();
  // A new record taken after end() includes the updated texture, and an identical frame repeats
  // it.
  const std::optional<Painter::Drawing> again = painter.drawing();
  frame({});
  EXPECT_TRUE(painter.repeats(again));

  painter.begin({400, 300}, 1);
  painter.clear(theme::page);
  painter.end();
  // A frame with a clear yields no drawing to compare against.
  EXPECT_FALSE(painter.drawing()) << "a clear is drawn at once, so the frame cannot be compared";

  // What goes before a frame's drawing (the picture shown again under old paint) runs once.
  int before = 0;
  // The callback given to begin runs at end(), once per frame, even when the frame draws nothing.
  painter.begin({400, 300}, 1, [&] { ++before; });
  painter.box({10, 10, 20, 20}, {theme::panel});
  EXPECT_EQ(before, 0) << "nothing is drawn before the end";
  painter.end();
  painter.begin({400, 300}, 1, [&] { ++before; });
  painter.end();
  EXPECT_EQ(before, 2) << "also for a frame that draws nothing, over old paint";
}

}  // namespace
}  // namespace nook::ui
