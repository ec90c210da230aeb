/*
 * Tests that desktopScaleFromResources reads Xft.dpi from an X resource string. The value is
 * divided by 96, rounded to the nearest quarter and clamped to between 1 and 4. For example, 120
 * gives 1.25 and 144 gives 1.5. A missing, non-numeric or negative value gives nothing, and so
 * does a null string.
 */
#include "platform/x11_window_state.h"

#include <gtest/gtest.h>

namespace nook::platform {
namespace {

TEST(X11DesktopScale, FollowsTheFontResolutionToTheNearestQuarter) {
  struct Case {
    const char* resources;
    std::optional<double> scale;
  };
  const Case cases[] = {
      {"Xft.dpi:\t96\n", 1},
      {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2},
      {"Xft.dpi: 144", 1.5},
      {"Xft.dpi:\t120\n", 1.25},
      {"Xft.dpi:\t72\n", 1},    // never smaller than the layout
      {"Xft.dpi:\t1000\n", 4},  // nor beyond four
      {"Xft.dpi:\tlots\n", std::nullopt},
      {"Xft.dpi:\t-96\n", std::nullopt},
      {"Xcursor.size:\t24\n", std::nullopt},
      {"", std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(desktopScaleFromResources(c.resources), c.scale) << (c.resources ? c.resources : "(none)");
}

}  // namespace
}  // namespace nook::platform
