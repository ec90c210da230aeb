/*
 * Tests BootScreen's layout, input, fade and watchdog. arrange lays out the picture, the dots, the
 * panel and the button from a text shaper and a viewport. hit, key and takesPointer are asked only
 * after an arrange. setFailed, showReload and checkWatchdog change which block arrange produces,
 * and startFade drives opacity and gone. The tests also check bootDotLit and bootTextsFor as free
 * functions. Each screen is built with its creation time in milliseconds and a motion setting.
 */
#include "ui/boot_screen.h"

#include <gtest/gtest.h>

#include "ui/boot_texts.h"
#include "ui_test_support.h"

namespace nook::ui {
namespace {

using testing::shaper;

TEST(BootScreenLayout, PictureIsSixtyFourPercentUpTo288) {
  struct Case {
    double viewport, width;
  };
  // Width is 64 percent of the viewport, capped at 288. A 450 viewport reaches the cap, 400 gives
  // 256, and 300 gives 192. The height keeps the 42 by 30 ratio, so 288 wide is about 205.7 high.
  for (const Case& c : {Case{1000, 288}, Case{450, 288}, Case{400, 256}, Case{300, 192}}) {
    BootScreen screen(0, Motion::full);
    const BootLayout& l = screen.arrange(shaper(), {c.viewport, 600});
    EXPECT_DOUBLE_EQ(l.picture.width, c.width) << c.viewport;
    EXPECT_NEAR(l.picture.height, c.width * 30 / 42, 0.5);
    EXPECT_NEAR(l.picture.centre().x, c.viewport / 2, 0.5);
  }
}

TEST(BootScreenLayout, PictureAndDotsAreCentredTwentyPixelsApart) {
  BootScreen screen(0, Motion::full);
  const BootLayout& l = screen.arrange(shaper(), {1000, 600});
  EXPECT_TRUE(l.dotsShown);
  EXPECT_DOUBLE_EQ(l.dots[0].y - l.picture.bottom(), 20);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(l.dots[i].width, 8);
  EXPECT_DOUBLE_EQ(l.dots[1].x - l.dots[0].right(), 8);
  EXPECT_DOUBLE_EQ(l.dots[2].x - l.dots[1].right(), 8);
  EXPECT_DOUBLE_EQ((l.dots[0].x + l.dots[2].right()) / 2, 500);
  // A top margin that equals the bottom margin within a pixel is how vertical centring shows.
  EXPECT_NEAR(l.picture.y - 0, 600 - l.dots[0].bottom(), 1) << "the block is centred vertically";
  EXPECT_FALSE(l.button);
}

TEST(BootScreenLayout, FailureReplacesTheDotsWithAPanelAndRetryButton) {
  BootScreen screen(0, Motion::full);
  screen.setFailed(true);
  const BootLayout& l = screen.arrange(shaper(), {1000, 600});
  EXPECT_FALSE(l.dotsShown);
  ASSERT_TRUE(l.panel && l.button);
  EXPECT_DOUBLE_EQ(l.panel->y - l.picture.bottom(), 20);
  EXPECT_EQ(l.buttonAction, BootAction::retry);
  // The button: 10 by 24 pixels of padding around a 16 px semibold label.
  const double label = shaper().measure("Try again", {16, FontWeight::semibold});
  // The 48 is 24 px of padding on each side, and the 20 in the height is 10 px above and below.
  EXPECT_NEAR(l.button->width, label + 48, 1e-9);
  EXPECT_NEAR(l.button->height, shaper().lineHeight({16, FontWeight::semibold}) + 20, 1e-9);
  EXPECT_GE(l.button->x, l.panel->x);
  EXPECT_LE(l.button->right(), l.panel->right());
  EXPECT_LE(l.button->bottom(), l.panel->bottom());

  // Clearing the failure brings the dots back on the next arrange.
  screen.setFailed(false);
  EXPECT_TRUE(screen.arrange(shaper(), {1000, 600}).dotsShown);
}

TEST(BootScreenInput, PressesReachTheButtonOnlyWhileOneIsShown) {
  BootScreen screen(0, Motion::full);
  screen.arrange(shaper(), {1000, 600});
  EXPECT_FALSE(screen.takesPointer());
  EXPECT_FALSE(screen.hit({500, 300}));

  screen.setFailed(true);
  const BootLayout& l = screen.arrange(shaper(), {1000, 600});
  EXPECT_TRUE(screen.takesPointer());
  EXPECT_EQ(screen.hit(l.button->centre()), BootAction::retry);
  EXPECT_FALSE(screen.hit({l.button->x - 1, l.button->centre().y}));
  // A point half a pixel inside the button's top-left corner lies outside its rounded shape, so
  // the press misses.
  EXPECT_FALSE(screen.hit({l.button->x + 0.5, l.button->y + 0.5})) << "rounded corner";
  EXPECT_FALSE(screen.hit(l.picture.centre()));
}

TEST(BootScreenInput, WatchdogButtonReloads) {
  BootScreen screen(0, Motion::full);
  screen.showReload();
  const BootLayout& l = screen.arrange(shaper(), {1000, 600});
  EXPECT_FALSE(l.dotsShown);
  EXPECT_FALSE(l.panel);
  ASSERT_TRUE(l.button);
  EXPECT_EQ(screen.hit(l.button->centre()), BootAction::reload);
}

TEST(BootScreenInput, KeyboardFocusesThenActivates) {
  BootScreen screen(0, Motion::full);
  screen.setFailed(true);
  screen.arrange(shaper(), {1000, 600});
  // Tab itself returns no action but focuses the button. After that, Enter and space both retry
  // and other keys do nothing.
  EXPECT_FALSE(screen.key("Enter")) << "nothing is focused before Tab";
  EXPECT_FALSE(screen.key("Tab"));
  EXPECT_EQ(screen.key("Enter"), BootAction::retry);
  EXPECT_EQ(screen.key(" "), BootAction::retry);
  EXPECT_FALSE(screen.key("a"));
}

TEST(BootScreenFade, TakesHalfASecondThenTheScreenIsGone) {
  BootScreen screen(0, Motion::full);
  EXPECT_DOUBLE_EQ(screen.opacity(5000), 1);
  EXPECT_FALSE(screen.gone(5000));
  screen.startFade(1000);
  // The fade still runs from 1000 to 1500 ms, so 1250 is halfway and opacity is 0.5.
  screen.startFade(1200);  // a second start does not restart it
  EXPECT_DOUBLE_EQ(screen.opacity(1000), 1);
  EXPECT_DOUBLE_EQ(screen.opacity(1250), 0.5);
  EXPECT_FALSE(screen.gone(1499));
  EXPECT_TRUE(screen.gone(1500));
  EXPECT_DOUBLE_EQ(screen.opacity(1600), 0);
}

TEST(BootScreenFade, ReducedMotionHidesAtOnceButIsRemovedOnTheSameSchedule) {
  BootScreen screen(0, Motion::reduced);
  screen.startFade(1000);
  // Opacity drops to 0 at once, yet gone still waits the full 500 ms.
  EXPECT_DOUBLE_EQ(screen.opacity(1000), 0);
  EXPECT_FALSE(screen.gone(1400));
  EXPECT_TRUE(screen.gone(1500));
}

TEST(BootDots, LitInTurnOnAOnePointTwoSecondCycle) {
  struct Case {
    double ms;
    std::array<bool, 3> lit;
  };
  for (const Case& c :
       {Case{0, {true, false, false}}, Case{399, {true, false, false}}, Case{400, {false, true, false}},
        Case{850, {false, false, true}}, Case{1200, {true, false, false}}, Case{13000, {false, false, true}}}) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bootDotLit(i, c.ms, Motion::full), c.lit[i]) << c.ms << " dot " << i;
  }
  // Under reduced motion no dot is ever lit.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(bootDotLit(i, 100, Motion::reduced));
}

TEST(BootScreenWatchdog, OffersReloadAfter30sOnlyWhenTheViewNeverMounted) {
  // Created at 1000 ms, the 30 s limit is reached at 31000. 30999 is too early, and a mounted view
  // stops the offer even on time.
  BootScreen screen(1000, Motion::full);
  EXPECT_FALSE(screen.checkWatchdog(30999, false));
  EXPECT_FALSE(screen.checkWatchdog(31000, true)) << "the view mounted: nothing";
  EXPECT_TRUE(screen.checkWatchdog(31000, false));
  EXPECT_TRUE(screen.takesPointer());
  EXPECT_EQ(screen.arrange(shaper(), {1000, 600}).buttonAction, BootAction::reload);

  BootScreen faded(0, Motion::full);
  faded.startFade(100);
  EXPECT_FALSE(faded.checkWatchdog(40000, false)) << "a screen on its way out stays quiet";
}

TEST(BootScreenLayout, LongFailureTextWrapsInsideANarrowWindow) {
  BootTexts texts;
  // A long text in a 360 px window must wrap into several status lines, and the button must sit
  // below all of them.
  texts.failed = "Das Spiel konnte leider nicht gestartet werden, bitte versuche es noch einmal.";
  BootScreen screen(0, Motion::full, texts);
  screen.setFailed(true);
  const BootLayout& l = screen.arrange(shaper(), {360, 640});
  EXPECT_GT(l.statusLines.size(), 1u);
  ASSERT_TRUE(l.panel);
  EXPECT_GE(l.panel->x, 0);
  EXPECT_LE(l.panel->right(), 360);
  EXPECT_GE(l.button->y, l.statusText.y + l.statusLineHeight * static_cast<double>(l.statusLines.size()));
}

TEST(BootTexts, FollowThePreferredLanguages) {
  struct Case {
    std::vector<std::string> preferred;
    const char* failed;
    const char* retry;
  };
  // The cases show the preferred tags tried in order by language. sv-SE has no texts, so fr-CA
  // decides. en-GB comes before de-DE and picks English. An empty list or an unmatched one gives
  // the English texts.
  const Case cases[] = {
      {{}, "The game could not start.", "Try again"},
      {{"de-AT"}, "Das Spiel konnte nicht starten.", "Erneut versuchen"},
      {{"sv-SE", "fr-CA"}, "Le jeu n'a pas pu démarrer.", "Réessayer"},
      {{"pt-PT"}, "Não foi possível iniciar o jogo.", "Tentar de novo"},
      {{"ja"}, "起動できませんでした。", "もう一度試す"},
      {{"sv-SE"}, "The game could not start.", "Try again"},
      {{"en-GB", "de-DE"}, "The game could not start.", "Try again"},
  };
  for (const Case& c : cases) {
    const BootTexts texts = bootTextsFor(c.preferred);
    const std::string first = c.preferred.empty() ? "none" : c.preferred[0];
    EXPECT_EQ(texts.failed, c.failed) << first;
    EXPECT_EQ(texts.retry, c.retry) << first;
    EXPECT_FALSE(texts.reload.empty()) << first;
  }
  // The English reload text equals the one in a default-constructed BootTexts.
  EXPECT_EQ(bootTextsFor({"en-US"}).reload, BootTexts{}.reload);
}

}  // namespace
}  // namespace nook::ui
