/*
 * Checks widget logic and layout with no GL context: chip value matching, chip, switch, slider,
 * card, tool bar, speech line and tip placement, easing and transitions, and the pixel icon
 * glyphs. Most tests build a widget, keep a reference to it, move ownership into a WidgetRoot and
 * lay it out with the shared test context. They then send pointer down/up pairs or key presses
 * through the root and check the callbacks and widget state. Picks and presses happen on the up
 * event and only when it lands on the same control.
 */
#include <gtest/gtest.h>

#include "ui/button.h"
#include "ui/chip_group.h"
#include "ui/icon_textures.h"
#include "ui/info_card.h"
#include "ui/pixel_icons.h"
#include "ui/range_slider.h"
#include "ui/speech_and_tip.h"
#include "ui/toggle_switch.h"
#include "ui/tool_bar.h"
#include "ui/transition.h"
#include "ui/widget.h"
#include "ui_test_support.h"

namespace nook::ui {
namespace {

using testing::context;
using testing::shaper;

// Five numeric options from 0 to 1, at indices 0 to 4.
std::vector<ChipOption> coverOptions() {
  return {{0.0, "Clear"}, {0.25, "Few"}, {0.5, "Half"}, {0.75, "Most"}, {1.0, "Overcast"}};
}

TEST(NearestChip, PicksTheNearestNumberAndTheEarlierOnATie) {
  EXPECT_EQ(nearestChip(coverOptions(), 0.6), 2u) << "0.5 is nearer than 0.75";
  // 0.5 is equally far from 0 and 1, so the earlier index 0 wins. A value of 7, past every option,
  // goes to the last index, 4.
  EXPECT_EQ(nearestChip({{0.0, "a"}, {1.0, "b"}}, 0.5), 0u);
  EXPECT_EQ(nearestChip(coverOptions(), 7), 4u);
  // Text options are skipped; with no numeric option the result is empty.
  EXPECT_EQ(nearestChip({{std::string("now"), "Now"}, {2.0, "two"}}, 0), 1u) << "text options are skipped";
  EXPECT_FALSE(nearestChip({{std::string("now"), "Now"}}, 0));
  EXPECT_FALSE(nearestChip({}, 0));
}

TEST(ChipGroupLayout, ChipsAreAtLeast56By44TwelveApartAndWrap) {
  ChipGroup group({"Clouds"}, coverOptions(), 0.5, nullptr);
  // Width 250 forces wrapping: three 56-wide chips with 12 gaps need 192, but four would need 260.
  group.arrange(context(), {0, 0, 250, 400});
  const std::vector<Rect> chips = group.chipRects();
  ASSERT_EQ(chips.size(), 5u);
  for (const Rect& r : chips) {
    EXPECT_GE(r.width, 56);
    EXPECT_DOUBLE_EQ(r.height, 44);
    EXPECT_LE(r.right(), 250);
  }
  EXPECT_DOUBLE_EQ(chips[1].x - chips[0].right(), 12);
  EXPECT_GT(chips[0].y, 0) << "the visible label sits above the chips";
  EXPECT_GT(chips.back().y, chips[0].y) << "the last chips wrap to a new row";
  // The measured height ends at the last chip's bottom, with no padding below.
  EXPECT_DOUBLE_EQ(group.measure(context(), 250).height, chips.back().bottom());

  // With these settings the group shows no label; the action test uses the same settings.
  ChipGroup bare({"Cat", true, true}, coverOptions(), std::nullopt, nullptr);
  bare.arrange(context(), {0, 0, 1000, 100});
  EXPECT_DOUBLE_EQ(bare.chipRects()[0].y, 0) << "a bare group shows no label";
}

TEST(ChipGroupInput, PickingAChoiceChecksItAndReportsItsValue) {
  std::vector<ChipValue> picked;
  auto group = std::make_unique<ChipGroup>(ChipGroupSettings{"Clouds"}, coverOptions(), 0.5,
                                           [&](const ChipValue& v) { picked.push_back(v); });
  // A reference is kept before ownership moves into the root.
  ChipGroup& ref = *group;
  WidgetRoot root(std::move(group));
  root.layout(context(), {0, 0, 600, 400});
  const Rect most = ref.chipRects()[3];
  // Both events are consumed; the pick fires on the up, inside the chip that took the down.
  EXPECT_TRUE(root.pointer(PointerPhase::down, most.centre()));
  EXPECT_TRUE(root.pointer(PointerPhase::up, most.centre()));
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0], ChipValue(0.75));
  EXPECT_EQ(ref.selected(), ChipValue(0.75));

  // Released away from the chip: no pick.
  root.pointer(PointerPhase::down, ref.chipRects()[0].centre());
  // This up lands inside the root but outside every chip, so nothing is reported.
  root.pointer(PointerPhase::up, {599, 399});
  EXPECT_EQ(picked.size(), 1u);
}

TEST(ChipGroupInput, ActionsDoNotBecomeChecked) {
  int count = 0;
  auto group = std::make_unique<ChipGroup>(ChipGroupSettings{"Cat", true, true},
                                           std::vector<ChipOption>{{std::string("sleep"), "Sleep"}}, std::nullopt,
                                           [&](const ChipValue&) { ++count; });
  ChipGroup& ref = *group;
  WidgetRoot root(std::move(group));
  root.layout(context(), {0, 0, 600, 400});
  root.pointer(PointerPhase::down, ref.chipRects()[0].centre());
  root.pointer(PointerPhase::up, ref.chipRects()[0].centre());
  EXPECT_EQ(count, 1);
  // The callback fires, but an action chip never becomes the selection.
  EXPECT_FALSE(ref.selected());
}

TEST(WidgetRootFocus, TabCyclesThroughEnabledControlsAndWraps) {
  std::vector<std::string> pressed;
  auto column = std::make_unique<Column>(8);
  auto& a = column->add(std::make_unique<Button>(ButtonKind::pill, "A", "", [&] { pressed.push_back("A"); }));
  auto& b = column->add(std::make_unique<Button>(ButtonKind::pill, "B", "", [&] { pressed.push_back("B"); }));
  auto& c = column->add(std::make_unique<Button>(ButtonKind::pill, "C", "", [&] { pressed.push_back("C"); }));
  b.enabled = false;
  WidgetRoot root(std::move(column));
  root.layout(context(), {0, 0, 300, 300});

  // key returns false when no control takes the key.
  EXPECT_FALSE(root.key("Enter", false)) << "nothing focused yet";
  root.key("Tab", false);
  EXPECT_EQ(root.focused(), &a);
  EXPECT_TRUE(root.focusVisible());
  root.key("Tab", false);
  EXPECT_EQ(root.focused(), &c) << "disabled B is skipped";
  root.key("Tab", false);
  EXPECT_EQ(root.focused(), &a) << "Tab on the last goes to the first";
  root.key("Tab", true);
  EXPECT_EQ(root.focused(), &c) << "Shift+Tab on the first goes to the last";
  // Enter and space both press the focused button.
  root.key("Enter", false);
  root.key(" ", false);
  EXPECT_EQ(pressed, (std::vector<std::string>{"C", "C"}));

  // A press hides the ring but moves focus.
  root.pointer(PointerPhase::down, a.bounds().centre());
  EXPECT_FALSE(root.focusVisible());
  EXPECT_EQ(root.focused(), &a);
  // The up over A completes the press on A.
  root.pointer(PointerPhase::up, a.bounds().centre());
  EXPECT_EQ(pressed.back(), "A");
}

TEST(ButtonInput, DisabledButtonsIgnorePresses) {
  int count = 0;
  auto button = std::make_unique<Button>(ButtonKind::tool, "Home", "home", [&] { ++count; });
  Button& ref = *button;
  ref.enabled = false;
  WidgetRoot root(std::move(button));
  root.layout(context(), {10, 10, 56, 56});
  // The pointer may be consumed, but the disabled button must not report pressed.
  EXPECT_FALSE(root.pointer(PointerPhase::down, {38, 38}) && ref.pressed());
  root.pointer(PointerPhase::up, {38, 38});
  EXPECT_EQ(count, 0);
}

TEST(ToggleSwitchLayout, KnobSitsAtTheStartOrTheEndOfTheTrack) {
  ToggleSwitch toggle("Desk lamp", false, nullptr);
  toggle.arrange(context(), {0, 0, 300, 44});
  EXPECT_DOUBLE_EQ(toggle.track().width, 44);
  // The knob gap is (25.2 - 16) / 2 = 4.6, so its distance from the track's start equals its
  // vertical margin.
  EXPECT_DOUBLE_EQ(toggle.track().height, 25.2);
  EXPECT_DOUBLE_EQ(toggle.knob().width, 16);
  EXPECT_NEAR(toggle.knob().x - toggle.track().x, 4.6, 1e-12);
  // Changing on without a new layout moves the knob, so knob() follows on.
  toggle.on = true;
  EXPECT_NEAR(toggle.track().right() - toggle.knob().right(), 4.6, 1e-12);
  EXPECT_NEAR(toggle.knob().centre().y, toggle.track().centre().y, 1e-12);
}

TEST(ToggleSwitchInput, PressAnywhereOnTheRowToggles) {
  int toggles = 0;
  auto toggle = std::make_unique<ToggleSwitch>("Desk lamp", false, [&] { ++toggles; });
  WidgetRoot root(std::move(toggle));
  root.layout(context(), {0, 0, 300, 44});
  // The press is at x = 200 on the row, not on the switch itself.
  root.pointer(PointerPhase::down, {200, 20});
  root.pointer(PointerPhase::up, {200, 20});
  EXPECT_EQ(toggles, 1);
}

TEST(RangeSliderMaths, ValueUnderAPositionIsClampedAndSnapped) {
  const SliderRange percent{0, 100, 1};
  // Arguments after the range are track start, track width and position. (110 - 10) / 200 * 100 =
  // 50, and 111 gives 50.5, which rounds up to 51. Positions outside the track clamp to the range.
  EXPECT_DOUBLE_EQ(sliderValueAt(percent, 10, 200, 10), 0);
  EXPECT_DOUBLE_EQ(sliderValueAt(percent, 10, 200, 110), 50);
  EXPECT_DOUBLE_EQ(sliderValueAt(percent, 10, 200, 111), 51) << "50.5: halves round up";
  EXPECT_DOUBLE_EQ(sliderValueAt(percent, 10, 200, -50), 0);
  EXPECT_DOUBLE_EQ(sliderValueAt(percent, 10, 200, 999), 100);
  // 60 of 100 gives 0.6, which snaps to the nearer step, 0.5.
  EXPECT_DOUBLE_EQ(sliderValueAt({0, 1, 0.25}, 0, 100, 60), 0.5);
  EXPECT_DOUBLE_EQ(sliderValueAt({0, 100, 1}, 0, 0, 60), 0) << "an empty track";
}

TEST(RangeSliderInput, DragEmitsInputThenChangeOnRelease) {
  std::vector<double> inputs;
  std::vector<double> changes;
  auto slider = std::make_unique<RangeSlider>(
      "Music", SliderRange{0, 100, 1}, 20, [&](double v) { inputs.push_back(v); },
      [&](double v) { changes.push_back(v); });
  RangeSlider& ref = *slider;
  WidgetRoot root(std::move(slider));
  root.layout(context(), {0, 0, 224, 100});
  // The track starts at x 12 and is 200 wide, so 112 maps to 50, 162 to 75, and 500 clamps to 100.
  const double y = ref.input().centre().y;
  // y = 2 lies in the label row, which does not start a drag.
  EXPECT_FALSE(root.pointer(PointerPhase::down, {100, 2}) && !inputs.empty()) << "the label row is not the input";
  root.pointer(PointerPhase::down, {12 + 100, y});
  root.pointer(PointerPhase::move, {12 + 150, y});
  root.pointer(PointerPhase::move, {500, y});
  EXPECT_TRUE(changes.empty());
  root.pointer(PointerPhase::up, {500, y});
  // Down and each move emit input; only the up emits a change, with the final value.
  EXPECT_EQ(inputs, (std::vector<double>{50, 75, 100}));
  EXPECT_EQ(changes, (std::vector<double>{100}));
  // At 100 the thumb centre sits at the track's end, 12 + 200.
  EXPECT_NEAR(ref.thumb().centre().x, 212, 1e-9);

  root.key("Tab", false);
  // The slider is the only control, so Tab focuses it; ArrowLeft steps down by 1 and reports the
  // change at once.
  root.key("ArrowLeft", false);
  EXPECT_DOUBLE_EQ(ref.value(), 99);
  EXPECT_EQ(changes.back(), 99);
}

TEST(Transitions, EaseOutStartsFastAndReducedMotionJumps) {
  EXPECT_DOUBLE_EQ(ease(Easing::easeOut, 0), 0);
  EXPECT_DOUBLE_EQ(ease(Easing::easeOut, 1), 1);
  EXPECT_GT(ease(Easing::easeOut, 0.5), 0.6);
  EXPECT_LT(ease(Easing::easeIn, 0.5), 0.4);
  EXPECT_NEAR(ease(Easing::linear, 0.3), 0.3, 1e-12);

  Transition slide(0);
  // The transition goes to 100 from time 1000 over 300, so 1150 is halfway: 50.
  slide.start(100, 1000, 300, Easing::linear);
  EXPECT_DOUBLE_EQ(slide.value(1000), 0);
  EXPECT_DOUBLE_EQ(slide.value(1150), 50);
  EXPECT_TRUE(slide.running(1299));
  EXPECT_DOUBLE_EQ(slide.value(1300), 100);
  EXPECT_FALSE(slide.running(1300));

  // Reversing half-way starts from where it is.
  slide.start(0, 2000, 300, Easing::linear);
  EXPECT_DOUBLE_EQ(slide.value(2150), 50);
  // Restarting from the current 50 toward 100 at 2150, with 300 to go: at 2300 it is 50 + 50 * 150
  // / 300 = 75.
  slide.start(100, 2150, 300, Easing::linear);
  EXPECT_DOUBLE_EQ(slide.value(2150), 50);
  EXPECT_DOUBLE_EQ(slide.value(2300), 75);

  Transition instant(0);
  // A duration of 0 jumps straight to the target.
  instant.start(1, 0, 0, Easing::easeOut);
  EXPECT_DOUBLE_EQ(instant.value(0), 1);
}

TEST(PixelIcons, TwelveGlyphsOfTwelveByTwelve) {
  for (std::string_view name : pixelIconNames()) {
    const auto glyph = pixelGlyph(name);
    ASSERT_TRUE(glyph) << name;
    for (std::string_view row : *glyph) EXPECT_EQ(row.size(), 12u) << name;
    const RgbaImage mask = pixelIconMask(name);
    EXPECT_EQ(mask.width, 12);
  }
  // An unknown name has no glyph and an empty mask.
  EXPECT_FALSE(pixelGlyph("dragon"));
  EXPECT_EQ(pixelIconMask("dragon").width, 0);
  // "home": the roof's tip is the two middle cells of the top row.
  const RgbaImage home = pixelIconMask("home");
  // Index 3 is alpha: 255 marks a filled cell, 0 an empty one.
  EXPECT_EQ(home.at(5, 0)[3], 255);
  EXPECT_EQ(home.at(4, 0)[3], 0);
}

TEST(PixelIcons, GlyphFillsSixtyPercentOfItsBoxInWholePixelCells) {
  struct Case {
    double box, scale, side;
  };
  // 56 * 0.6 / 12 = 2.8 -> 3 px cells; 36 -> 1.8 -> 2; 18 -> 0.9 -> 1; on a 2x screen 56 -> 5.6 -> 6 device px.
  for (const Case& c : {Case{56, 1, 36}, Case{36, 1, 24}, Case{18, 1, 12}, Case{56, 2, 36}}) {
    const Rect r = pixelIconRect({100, 100, c.box, c.box}, 12, c.scale);
    EXPECT_DOUBLE_EQ(r.width, c.side) << c.box << " at " << c.scale;
    // Cells are whole device pixels, so the glyph may be off centre by up to half a pixel.
    EXPECT_NEAR(r.centre().x, 100 + c.box / 2, 0.5);
  }
}

TEST(InfoCardLayout, IconsAndHeightFollowTheTexts) {
  InfoCardData data{"07:05 PM", "Mon, Jul 15", "21°", "Light rain", "rain", "Sleeping in the basket"};
  InfoCard card(data);
  const Size size = card.measure(context(), 360);
  card.arrange(context(), {0, 0, 360, size.height});
  // On a 360 card the weather icon is 36 and in the right half; the cat icon is 18, 16 from the
  // left, and 12 above the bottom.
  EXPECT_DOUBLE_EQ(card.weatherIcon().width, 36);
  EXPECT_LT(card.weatherIcon().right(), 360 - 16) << "the texts sit right of the icon";
  EXPECT_GT(card.weatherIcon().x, 180);
  EXPECT_DOUBLE_EQ(card.catIcon().width, 18);
  EXPECT_DOUBLE_EQ(card.catIcon().x, 16);
  EXPECT_LE(card.catIcon().bottom(), size.height - 12);

  InfoCardData noCat = data;
  noCat.cat.clear();
  InfoCard without(noCat);
  // An empty cat string removes its row, so the card measures shorter.
  EXPECT_LT(without.measure(context(), 360).height, size.height) << "no cat row without a cat";

  // update returns true only when the data differs from what the card holds.
  EXPECT_FALSE(card.update(data));
  data.time = "07:06 PM";
  EXPECT_TRUE(card.update(data));
}

TEST(ToolBarLayout, TwoGroupsPushedApartEightPixelsBetweenButtons) {
  std::vector<std::string> pressed;
  // Each callback captures its own copy of id, while pressed is shared by reference.
  auto record = [&](std::string id) { return [&pressed, id] { pressed.push_back(id); }; };
  auto bar = std::make_unique<ToolBar>(std::vector<ToolSpec>{
      {"lights", "bulb", "Lights", 0, record("lights")},
      {"home", "home", "Home", 1, record("home")},
      {"world", "sun", "World", 1, record("world")},
      {"settings", "sliders", "Settings", 1, record("settings")},
  });
  ToolBar& ref = *bar;
  WidgetRoot root(std::move(bar));
  // The bar spans x 20 to 420; group 0 starts at the left edge, and group 1 ends at the right edge
  // with 8 between buttons.
  root.layout(context(), {20, 500, 400, 56});
  EXPECT_DOUBLE_EQ(ref.button("lights")->bounds().x, 20);
  EXPECT_DOUBLE_EQ(ref.button("settings")->bounds().right(), 420);
  EXPECT_DOUBLE_EQ(ref.button("world")->bounds().right() + 8, ref.button("settings")->bounds().x);
  EXPECT_DOUBLE_EQ(ref.button("home")->bounds().width, 56);
  EXPECT_EQ(ref.button("nothing"), nullptr);

  ref.button("home")->enabled = false;  // at home
  root.pointer(PointerPhase::down, ref.button("home")->bounds().centre());
  root.pointer(PointerPhase::up, ref.button("home")->bounds().centre());
  root.pointer(PointerPhase::down, ref.button("world")->bounds().centre());
  root.pointer(PointerPhase::up, ref.button("world")->bounds().centre());
  // The disabled "home" ignores its press, so only "world" is recorded.
  EXPECT_EQ(pressed, std::vector<std::string>{"world"});

  // Only the button whose id matches is expanded; std::nullopt clears them all.
  ref.setOpenSheet("world");
  EXPECT_TRUE(ref.button("world")->expanded);
  EXPECT_FALSE(ref.button("lights")->expanded);
  ref.setOpenSheet(std::nullopt);
  EXPECT_FALSE(ref.button("world")->expanded);
}

TEST(ToolBarSheets, PressingTheOpenSheetsButtonClosesItAnotherReplacesIt) {
  // Arguments are the open sheet and the pressed id.
  EXPECT_EQ(toggledSheet(std::nullopt, "world"), "world");
  EXPECT_EQ(toggledSheet(std::string("world"), "world"), std::nullopt);
  EXPECT_EQ(toggledSheet(std::string("world"), "lights"), "lights");
}

TEST(SpeechLine, SitsSixteenAboveTheStageBottomAndWraps) {
  const Rect stage{0, 0, 1000, 500};
  const SpeechLineLayout quiet = layoutSpeechLine(shaper(), stage, "", 14);
  EXPECT_TRUE(quiet.lines.empty());
  const SpeechLineLayout one = layoutSpeechLine(shaper(), stage, "What a quiet night.", 14);
  ASSERT_EQ(one.lines.size(), 1u);
  // The stage is 500 high, so the box's bottom sits 16 above it at 484, and one line makes it
  // lineHeight + 16 tall.
  EXPECT_DOUBLE_EQ(one.box.bottom(), 484);
  EXPECT_NEAR(one.box.centre().x, 500, 1e-9);
  EXPECT_NEAR(one.box.height, one.lineHeight + 16, 1e-9);
  std::string longText;
  for (int i = 0; i < 30; ++i) longText += "the cat watches the snow ";
  const SpeechLineLayout many = layoutSpeechLine(shaper(), stage, longText, 14);
  EXPECT_GT(many.lines.size(), 1u);
  EXPECT_LE(many.box.width, 733.34);
}

TEST(TipCardLayout, ButtonInsideAndFadeFromAbove) {
  int dismissed = 0;
  auto tip = std::make_unique<TipCard>(
      "Drag to look around the room.", "Got it", [&] { ++dismissed; }, 1000, Motion::full);
  TipCard& ref = *tip;
  // The tip is placed 12 from the stage top and is 600 - 2 * 12 = 576 wide.
  const Rect place = TipCard::placeOnStage({0, 0, 600, 400}, tip->measure(context(), 576).height);
  EXPECT_DOUBLE_EQ(place.y, 12);
  EXPECT_DOUBLE_EQ(place.width, 576);
  WidgetRoot root(std::move(tip));
  root.layout(context(), place);
  const Rect button = ref.gotIt().bounds();
  EXPECT_LE(button.bottom(), place.bottom());
  EXPECT_LE(button.right(), place.right());
  root.pointer(PointerPhase::down, button.centre());
  root.pointer(PointerPhase::up, button.centre());
  EXPECT_EQ(dismissed, 1);
  // With full motion the opacity goes from 0 at the start time of 1000 to 1 at 1300; with reduced
  // motion it is 1 from the start.
  EXPECT_DOUBLE_EQ(ref.opacity(1000), 0);
  EXPECT_DOUBLE_EQ(ref.opacity(1300), 1);
  TipCard still("Tip", "Got it", nullptr, 1000, Motion::reduced);
  EXPECT_DOUBLE_EQ(still.opacity(1000), 1);
}

}  // namespace
}  // namespace nook::ui
