// The frame loop of an open room: step order, pause, cat sub-steps, error guards and the
// inspection operations.
#include "room/room_runtime.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "core/json.h"
#include "tests/support/fakes.h"
#include "tests/support/recording_room.h"

namespace nook {
namespace {
using testing::FakeClock;
using testing::RecordingRoom;

// Each open() builds a runtime over a RecordingRoom made from recorder, whose calls the tests read
// back through recorder, with the fake clock, the fixed instant as wall clock, and a reporter that
// collects messages in reports.
struct RoomFixture : ::testing::Test {
  FakeClock clock;
  double instant = 1.7e12;
  SignalBus bus;
  testing::RoomScript recorder;
  std::vector<std::string> reports;

  std::unique_ptr<RoomRuntime> open(bool withCat = true) {
    recorder.withCat = withCat;
    return std::make_unique<RoomRuntime>(
        std::make_unique<RecordingRoom>(recorder), bus, clock.clock(), [this] { return instant; },
        [this](const std::string& message) { reports.push_back(message); });
  }
};

// One 16 ms frame runs every simulation step in this order before a single render, gives the cat
// one 0.016 s step and moves the wind clock by the same amount.
TEST_F(RoomFixture, FrameSimulatesInOrderThenRenders) {
  auto room = open();
  room->frame(clock.ms + 16);
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"leaves", "writing", "closeUp", "switches", "view", "viewer", "cat", "render"}));
  ASSERT_EQ(recorder.catSteps.size(), 1u);
  EXPECT_NEAR(recorder.catSteps[0], 0.016, 1e-12);
  EXPECT_NEAR(room->windClock(), 0.016, 1e-12);
}

// The rendered signal is put on the bus after the first drawn frame only; the second frame adds
// nothing.
TEST_F(RoomFixture, FirstDrawnFrameEmitsRenderedOnce) {
  auto room = open();
  room->frame(clock.ms + 16);
  room->frame(clock.ms + 32);
  auto signals = bus.since(0);
  ASSERT_EQ(signals.size(), 1u);
  EXPECT_EQ(signals[0].signal, Json({{"kind", "rendered"}}));
  EXPECT_TRUE(room->rendered());
}

TEST_F(RoomFixture, TimeScaleAndGapSetTheCatUpdates) {
  struct Case {
    double gapMs, scale;
    std::vector<double> steps;
  };
  // 500 ms at scale 1 is capped to one 0.05 s step; 16 ms times 3 is 0.048 s, one step under the
  // cap; 50 ms times 3 is 0.15 s, split into three steps of 0.05.
  const Case cases[] = {
      {500, 1, {0.05}},
      {16, 3, {0.048}},
      {50, 3, {0.05, 0.05, 0.05}},
  };
  for (const Case& c : cases) {
    recorder = testing::RoomScript{};
    auto room = open();
    room->setTimeScale(c.scale);
    room->frame(clock.ms + c.gapMs);
    ASSERT_EQ(recorder.catSteps.size(), c.steps.size()) << c.gapMs << " ms x " << c.scale;
    for (std::size_t i = 0; i < c.steps.size(); ++i) EXPECT_NEAR(recorder.catSteps[i], c.steps[i], 1e-12);
  }
}

TEST_F(RoomFixture, PauseStopsCatLeavesAndWind) {
  auto room = open();
  room->frame(clock.ms + 20);
  // Pausing zeroes the wind clock at once, and paused frames leave out leaves and cat and keep the
  // clock at zero.
  room->pause(true);
  EXPECT_EQ(room->windClock(), 0);
  recorder.calls.clear();
  room->frame(clock.ms + 40);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"writing", "closeUp", "switches", "view", "viewer", "render"}));
  EXPECT_EQ(room->windClock(), 0);
  room->pause(false);
  // After unpausing, only the 20 ms from the paused frame at +40 to the frame at +60 reach the
  // wind clock.
  room->frame(clock.ms + 60);
  EXPECT_NEAR(room->windClock(), 0.02, 1e-12);
}

TEST_F(RoomFixture, PausingClearsTheFallingLeaves) {
  auto room = open();
  room->pause(true);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"clearLeaves"}));
  recorder.calls.clear();
  room->pause(false);
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(RoomFixture, ARendererFailingEveryFrameIsReportedOnceAndTheLoopGoesOn) {
  recorder.renderThrows = true;
  auto room = open();
  for (int i = 1; i <= 5; ++i) room->frame(clock.ms + 16 * i);
  // Only the first failure is reported, yet every frame still renders and steps the cat; no
  // rendered signal is sent until a render succeeds, and that success adds no report.
  EXPECT_EQ(reports, (std::vector<std::string>{"the renderer broke"}));
  EXPECT_EQ(recorder.renders.size(), 5u);
  EXPECT_EQ(recorder.catSteps.size(), 5u);
  EXPECT_FALSE(room->rendered());
  EXPECT_EQ(bus.seq(), 0u);
  recorder.renderThrows = false;
  room->frame(clock.ms + 100);
  EXPECT_TRUE(room->rendered());
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(RoomFixture, ShowingThePictureAgainFailsQuietlyWithItsErrorReported) {
  int calls = 0;
  recorder.showPictureAgain = [&](std::span<const render::Viewport> areas) {
    ++calls;
    if (areas.size() > 1) throw std::runtime_error("GL error in showing the picture again: 1282");
    return true;
  };
  auto room = open(false);
  const std::vector<render::Viewport> one{{0, 0, 10, 10}};
  const std::vector<render::Viewport> two{{0, 0, 10, 10}, {20, 0, 10, 10}};
  // On failure the runtime answers false and reports the error's message; after dispose it answers
  // false without calling the room, so calls stays at 2.
  EXPECT_TRUE(room->showPictureAgain(one));
  EXPECT_FALSE(room->showPictureAgain(two)) << "the interface then has the screen shown whole";
  EXPECT_EQ(reports, (std::vector<std::string>{"GL error in showing the picture again: 1282"}));
  room->dispose();
  EXPECT_FALSE(room->showPictureAgain(one)) << "a closed room shows nothing";
  EXPECT_EQ(calls, 2);
}

// A simulation that throws on every frame is reported once, and both frames still render and count
// as drawn.
TEST_F(RoomFixture, AFailingSimulationStillRenders) {
  recorder.simulateThrows = true;
  auto room = open();
  room->frame(clock.ms + 16);
  room->frame(clock.ms + 32);
  EXPECT_EQ(reports, (std::vector<std::string>{"the view broke"}));
  EXPECT_EQ(recorder.renders.size(), 2u);
  EXPECT_TRUE(room->rendered());
}

TEST_F(RoomFixture, AdvanceUpdatesTheCatInSixtiethsThenRenders) {
  struct Case {
    double seconds;
    std::size_t updates;
  };
  // Updates are seconds times 60 rounded half up: 1 s gives 60, 0.02 s gives 1.2 and so 1, 0.005 s
  // gives 0.3 and so 0; each update is a sixtieth of a second, and the advance ends with one
  // render.
  const Case cases[] = {{1, 60}, {0.02, 1}, {0.005, 0}};
  for (const Case& c : cases) {
    recorder = testing::RoomScript{};
    auto room = open();
    room->pause(true);  // advance runs even while the cat is frozen for frames
    room->advance(c.seconds);
    EXPECT_EQ(recorder.catSteps.size(), c.updates) << c.seconds;
    for (double step : recorder.catSteps) EXPECT_DOUBLE_EQ(step, 1.0 / 60);
    EXPECT_EQ(recorder.renders.size(), 1u);
  }
}

TEST_F(RoomFixture, CatEventsGoOntoTheBusAsSignals) {
  // Three scripted cat updates; advancing 0.05 s runs 3 updates, the two events become two signals
  // and the empty update adds none.
  recorder.catUpdates = {{RoutineStarted{Routine::sleep}}, {}, {CatLanded{"sill"}}};
  auto room = open();
  room->advance(0.05);
  auto signals = bus.since(0);
  ASSERT_EQ(signals.size(), 2u);
  EXPECT_EQ(signals[0].signal, Json({{"kind", "routine"}, {"name", "sleep"}}));
  EXPECT_EQ(signals[1].signal, Json({{"kind", "landed"}, {"surface", "sill"}}));
}

TEST_F(RoomFixture, AdvanceUntilStopsAtTheFirstWantedCatEvent) {
  recorder.catUpdates = {{StepStarted{StepType::walk, std::nullopt, "floor"}},
                         {StepStarted{StepType::act, Act::sit, "floor"}, RoutineStarted{Routine::window}},
                         {StepStarted{StepType::act, Act::loaf, "floor"}}};
  auto room = open();
  auto actStep = [](const CatEvent& event) {
    const auto* step = std::get_if<StepStarted>(&event);
    return step && step->type == StepType::act;
  };
  // The 1 s limit allows 60 updates, but the search stops after the second update, whose first
  // event matches; one render follows.
  std::optional<CatEvent> found = room->advanceUntil(actStep, 1);
  EXPECT_EQ(found, CatEvent(StepStarted{StepType::act, Act::sit, "floor"}));
  EXPECT_EQ(recorder.catSteps.size(), 2u);
  // The whole update reaches the bus, including the signal after the match.
  EXPECT_EQ(bus.seq(), 3u);
  EXPECT_EQ(recorder.renders.size(), 1u);
}

TEST_F(RoomFixture, AdvanceUntilWithoutAMatchRunsItsTimeAndAnswersNone) {
  auto never = [](const CatEvent&) { return false; };
  auto room = open();
  EXPECT_FALSE(room->advanceUntil(never, 0.5));
  // 0.5 s is 30 updates of a sixtieth each, all of them run when nothing matches, then one render.
  EXPECT_EQ(recorder.catSteps.size(), 30u);
  EXPECT_EQ(recorder.renders.size(), 1u);

  auto catless = open(false);
  // A room without a cat answers none even to a predicate that accepts every event.
  EXPECT_FALSE(catless->advanceUntil([](const CatEvent&) { return true; }, 2));
}

TEST_F(RoomFixture, ShowCatAndSetClockRenderAtOnce) {
  auto room = open();
  room->showCat(false);
  ASSERT_EQ(recorder.renders.size(), 1u);
  EXPECT_FALSE(recorder.renders[0].showCat);
  room->setClock(1.0e12);
  ASSERT_EQ(recorder.renders.size(), 2u);
  EXPECT_EQ(recorder.renders[1].shownInstantMs, 1.0e12);
  // The override changes only the shown instant; the renderer still gets the wall clock's instant,
  // while now() answers the override.
  EXPECT_EQ(recorder.renders[1].instantMs, instant);
  EXPECT_EQ(room->now(), 1.0e12);
  EXPECT_TRUE(recorder.renders[1].clockOverridden);
  room->setClock(std::nullopt);
  EXPECT_EQ(recorder.renders[2].shownInstantMs, instant);
  EXPECT_FALSE(recorder.renders[2].clockOverridden);
  // An override that happens to equal the current instant is still an override.
  room->setClock(instant);
  EXPECT_TRUE(recorder.renders[3].clockOverridden);
  EXPECT_EQ(bus.seq(), 0u);  // drawing on demand is not the first frame
}

TEST_F(RoomFixture, ChangesMadeTogetherDrawOnceWhenAllAreMade) {
  auto room = open();
  // Inside changeTogether the room is held, so the setClock and showCat calls render nothing;
  // letting go of the hold draws once with the last values, 2e12 and the cat hidden.
  room->changeTogether([&] {
    EXPECT_EQ(recorder.holds, std::vector<bool>{true}) << "the room's own draws are held too";
    room->setClock(1.0e12);
    room->showCat(false);
    room->setClock(2.0e12);
    EXPECT_TRUE(recorder.renders.empty());
  });
  EXPECT_EQ(recorder.holds, (std::vector<bool>{true, false}));
  ASSERT_EQ(recorder.renders.size(), 1u);
  EXPECT_EQ(recorder.renders[0].shownInstantMs, 2.0e12);
  EXPECT_FALSE(recorder.renders[0].showCat);
  // A change that fails lets go of the hold all the same, what was changed before it is drawn,
  // and later changes draw at once.
  EXPECT_THROW(room->changeTogether([&] {
    room->setClock(3.0e12);
    throw std::runtime_error("bad setting");
  }),
               std::runtime_error);
  EXPECT_EQ(recorder.holds.back(), false);
  ASSERT_EQ(recorder.renders.size(), 2u);
  EXPECT_EQ(recorder.renders[1].shownInstantMs, 3.0e12);
  room->setClock(std::nullopt);
  EXPECT_EQ(recorder.renders.size(), 3u);
}

TEST_F(RoomFixture, PointOfMapsDeviceCoordinatesIntoTheCanvas) {
  recorder.locate = [](const std::string& id) -> std::optional<DevicePoint> {
    if (id == "lamp") return DevicePoint{0.5, -0.5};
    return std::nullopt;
  };
  auto room = open();
  room->setCanvas(CanvasRect{100, 50, 800, 400});
  std::optional<WindowPoint> point = room->pointOf("lamp");
  ASSERT_TRUE(point);
  // Device (0.5, -0.5) lies 0.75 across and 0.75 down: x is left + (0.5+1)/2 times width, y is top
  // + (1+0.5)/2 times height, since device y points up.
  EXPECT_DOUBLE_EQ(point->x, 100 + 0.75 * 800);
  EXPECT_DOUBLE_EQ(point->y, 50 + 0.75 * 400);
  EXPECT_FALSE(room->pointOf("bed"));
}

TEST_F(RoomFixture, PixelsRenderThenAnswerAPngDataUrl) {
  recorder.pixels = RgbaImage{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
  auto room = open();
  // Asking for pixels renders once and encodes the 2 by 1 image as a PNG data URL.
  std::string url = room->pixels();
  EXPECT_EQ(url.rfind("data:image/png;base64,iVBORw0KGgo", 0), 0u) << url;
  EXPECT_EQ(recorder.renders.size(), 1u);
}

TEST_F(RoomFixture, AClosedRoomIsNeitherDrawnNorAskedWhereThingsAre) {
  recorder.locate = [](const std::string&) { return std::optional<DevicePoint>(DevicePoint{0, 0}); };
  auto room = open();
  // After dispose, render draws nothing, pointOf answers none even though locate would find the
  // lamp, pixels throws, report answers empty and atHome is true.
  room->dispose();
  room->render();
  EXPECT_TRUE(recorder.renders.empty());
  EXPECT_FALSE(room->pointOf("lamp"));
  EXPECT_THROW(room->pixels(), std::runtime_error);
  EXPECT_FALSE(room->report());
  EXPECT_TRUE(room->atHome());
}

// The room is disposed explicitly and then destroyed at the end of the block, yet the room sees
// only one disposal.
TEST_F(RoomFixture, DisposeStopsTheLoopOnce) {
  {
    auto room = open();
    room->dispose();
    room->frame(clock.ms + 16);
    EXPECT_TRUE(recorder.calls.empty());
  }
  EXPECT_EQ(recorder.disposals, 1);
}

}  // namespace
}  // namespace nook
