// The bus's signals made from the room's typed events: every kind with the fields that the
// tips, the boot screen and automation drivers wait on.
#include "room/room_signals.h"

#include <gtest/gtest.h>

#include "core/numbers.h"

namespace nook {
namespace {

TEST(RoomSignals, CatEventsBecomeRoutineStepAndLanded) {
  struct Case {
    CatEvent event;
    Json signal;
  };
  const Case cases[] = {
      {RoutineStarted{Routine::window}, {{"kind", "routine"}, {"name", "window"}}},
      {StepStarted{StepType::act, Act::washFace, "bed"},
       {{"kind", "step"}, {"type", "act"}, {"activity", "washFace"}, {"surface", "bed"}}},
      {StepStarted{StepType::jump, std::nullopt, "floor"},
       {{"kind", "step"}, {"type", "jump"}, {"activity", nullptr}, {"surface", "floor"}}},
      {CatLanded{"sill"}, {{"kind", "landed"}, {"surface", "sill"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(catSignal(c.event).dump(), c.signal.dump());
}

TEST(RoomSignals, ViewerEventsKeepTheirKindsAndFields) {
  struct Case {
    view::ViewerEvent event;
    Json signal;
  };
  const Case cases[] = {
      {view::FocusReached{"window-view"}, {{"kind", "focus"}, {"target", "window-view"}}},
      {view::FocusReached{}, {{"kind", "focus"}, {"target", nullptr}}},
      // Degrees, rounded to thousandths, halves up.
      {view::ViewSettled{radians(10.00049), radians(-5.0004)}, {{"kind", "orbit"}, {"yaw", 10.0}, {"pitch", -5.0}}},
      {view::ViewSettled{radians(12.3456), 0}, {{"kind", "orbit"}, {"yaw", 12.346}, {"pitch", 0.0}}},
      {view::ObjectClicked{"armchair"}, {{"kind", "click"}, {"target", "armchair"}}},
      {view::SeatTaken{"bed"}, {{"kind", "seated"}, {"seat", "bed"}}},
      {view::SeatLeft{}, {{"kind", "stood"}}},
      {view::WalkArrived{}, {{"kind", "arrived"}}},
      {view::HomeReached{}, {{"kind", "home"}}},
      {view::WalkBlocked{"bed"}, {{"kind", "blocked"}, {"by", "bed"}}},
      {view::WritingChanged{true}, {{"kind", "writing"}, {"on", true}}},
  };
  for (const Case& c : cases) EXPECT_EQ(viewerSignal(c.event), c.signal) << c.signal.dump();
}

TEST(RoomSignals, EnvironmentEventsThatTheBusHears) {
  EnvSnapshot env;
  env.time = "dusk";
  env.lights = {{"desk", true}, {"floor", false}};
  EXPECT_EQ(environmentSignal(EnvChanged{env})->dump(),
            R"({"kind":"env","time":"dusk","lights":{"desk":true,"floor":false},"switches":null})");
  env.switches = OrderedMap<bool>{{"door", true}};
  EXPECT_EQ((*environmentSignal(EnvChanged{env}))["switches"], Json({{"door", true}}));

  EXPECT_EQ(*environmentSignal(SeasonApplied{nullptr, "winter"}), Json({{"kind", "season"}, {"name", "winter"}}));
  EXPECT_EQ(*environmentSignal(SeasonApplied{}), Json({{"kind", "season"}, {"name", nullptr}}));
  WeatherState weather;
  weather.precip = "snow";
  weather.clouds = "stratus";
  EXPECT_EQ(environmentSignal(WeatherApplied{weather})->dump(),
            R"({"kind":"weather","precip":"snow","clouds":"stratus"})");
  // The sky, the wind and the clocks are the renderer's alone.
  EXPECT_FALSE(environmentSignal(WindChanged{}));
  EXPECT_FALSE(environmentSignal(ClockTicked{}));
}

TEST(RoomSignals, SwitchesAndTheFirstFrame) {
  EXPECT_EQ(switchTurnedSignal("door", true), Json({{"kind", "turned"}, {"id", "door"}, {"open", true}}));
  EXPECT_EQ(renderedSignal(), Json({{"kind", "rendered"}}));
}

}  // namespace
}  // namespace nook
