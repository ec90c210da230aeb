// The root view: boot attempts and their signals, the start step's first-frame limit, the
// failure screen and its retry, the boot screen's dismissal, the speech line and the wake lock.
#include "boot/root_view.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "core/json.h"
#include "tests/support/fakes.h"
#include "tests/support/recording_room.h"

namespace nook {
namespace {
using testing::FakeClock;
using testing::runFor;

// A content step that plays a script: each attempt either fails at once or offers one
// candidate to the start step and finishes with the start step's outcome.
struct ScriptedContent {
  std::vector<bool> attemptsSucceed;
  int attempts = 0;
  std::optional<std::string> stagedVersion;

  ContentStart start() {
    return [this](StartStep step, std::function<void(Result<ContentStarted>)> done) {
      bool succeed = attempts < static_cast<int>(attemptsSucceed.size()) && attemptsSucceed[attempts];
      ++attempts;
      if (!succeed) {
        done(Error{"no content on this device starts"});
        return;
      }
      BootCandidate candidate{nullptr, "bundle", "2024.5.1", "bedroom"};
      step(candidate, [this, done](Result<void> verdict) {
        if (!verdict.ok()) {
          done(verdict.error());
          return;
        }
        ContentStarted started;
        started.afterUpdateCheck = [this](std::function<void(std::optional<std::string>)> then) {
          then(stagedVersion);
        };
        done(started);
      });
    };
  }
};

struct ViewFixture : ::testing::Test {
  FakeClock clock;
  EventLoop loop{clock.clock()};
  SignalBus bus;
  testing::FakeSurface surface;
  testing::FakeHost host;
  ScriptedContent content;
  std::vector<std::string> reports;
  // Rooms are drawn only by the frames a test runs.
  testing::RoomScript script;
  testing::RecordingRoomBuilder rooms{script};
  std::optional<RootView> view;

  void SetUp() override { rooms.missing = {"attic"}; }

  void mount() {
    view.emplace(
        loop, bus, surface, host, content.start(), rooms, [] { return 1.7e12; },
        [this](const std::string& message) { reports.push_back(message); });
    view->mount();
  }

  std::vector<std::string> bootPhases() {
    std::vector<std::string> phases;
    for (const LoggedSignal& entry : bus.since(0)) {
      if (entry.signal["kind"] == "boot") phases.push_back(entry.signal["phase"]);
    }
    return phases;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock.ms += 16;
      view->frame(clock.ms);
      loop.runReady();
    }
  }
};

TEST(BootTransitions, EveryEntrySignalsButFailedAgain) {
  using enum BootPhase;
  EXPECT_TRUE(bootTransitionSignals(checking, checking));
  EXPECT_TRUE(bootTransitionSignals(checking, ready));
  EXPECT_TRUE(bootTransitionSignals(ready, ready));
  EXPECT_TRUE(bootTransitionSignals(checking, failed));
  EXPECT_TRUE(bootTransitionSignals(failed, checking));
  EXPECT_FALSE(bootTransitionSignals(failed, failed));
}

TEST_F(ViewFixture, WithoutContentTheBootRetriesOnceThenFails) {
  view.emplace(
      loop, bus, surface, host, noContentStart(loop), rooms, [] { return 1.7e12; },
      [this](const std::string& message) { reports.push_back(message); });
  view->mount();
  EXPECT_EQ(view->boot().phase, BootPhase::checking);
  runFor(loop, clock, 1499);
  EXPECT_EQ(bootPhases(), (std::vector<std::string>{"checking"}));
  runFor(loop, clock, 10);
  EXPECT_EQ(bootPhases(), (std::vector<std::string>{"checking", "checking", "failed"}));
  EXPECT_EQ(reports,
            (std::vector<std::string>{"no content on this device starts", "no content on this device starts"}));
  EXPECT_EQ(view->boot().phase, BootPhase::failed);
  BootScreenState screen = view->bootScreen();
  EXPECT_TRUE(screen.present);
  EXPECT_TRUE(screen.failed);
  EXPECT_EQ(view->room(), nullptr);
  Json boot = bus.since(0).back().signal;
  EXPECT_EQ(boot, Json({{"kind", "boot"}, {"phase", "failed"}, {"source", nullptr}, {"version", nullptr}}));
}

TEST_F(ViewFixture, RetryStartsAgainFromAttemptZero) {
  content.attemptsSucceed = {false, false, false, true};
  mount();
  runFor(loop, clock, 2000);
  ASSERT_EQ(view->boot().phase, BootPhase::failed);
  view->retry();
  EXPECT_FALSE(view->bootScreen().failed);
  runFor(loop, clock, 1600);
  EXPECT_EQ(bootPhases(),
            (std::vector<std::string>{"checking", "checking", "failed", "checking", "checking", "ready"}));
  EXPECT_EQ(content.attempts, 4);
}

TEST_F(ViewFixture, AFailedFirstAttemptAndASuccessfulSecondShowNoFailure) {
  content.attemptsSucceed = {false, true};
  content.stagedVersion = "2024.6.0";
  mount();
  runFor(loop, clock, 1600);
  EXPECT_EQ(bootPhases(), (std::vector<std::string>{"checking", "checking", "ready"}));
  EXPECT_EQ(view->boot().source, "bundle");
  EXPECT_EQ(view->boot().version, "2024.5.1");
  EXPECT_EQ(rooms.builtIds(), (std::vector<std::string>{"bedroom"}));
  frames(1);
  EXPECT_TRUE(view->room()->rendered());
  // The content finished its start, and with it the update check's report.
  Json last = bus.since(0).back().signal;
  EXPECT_EQ(last, Json({{"kind", "update"}, {"version", "2024.6.0"}}));
  runFor(loop, clock, 20000);
  EXPECT_EQ(view->boot().phase, BootPhase::ready);
  EXPECT_FALSE(view->bootScreen().failed);
}

TEST_F(ViewFixture, ARoomThatNeverDrawsFailsTheCandidateAfterFifteenSeconds) {
  content.attemptsSucceed = {true, false};
  mount();
  runFor(loop, clock, 14990);
  EXPECT_EQ(view->boot().phase, BootPhase::ready);
  EXPECT_TRUE(reports.empty());
  runFor(loop, clock, 20);
  EXPECT_EQ(reports, (std::vector<std::string>{"the room was not drawn in time"}));
  EXPECT_EQ(view->room(), nullptr);  // a failed attempt disposes of the room
  EXPECT_EQ(bootPhases(), (std::vector<std::string>{"checking", "ready"}));
}

TEST_F(ViewFixture, AHiddenWindowDelaysTheFirstFrameLimit) {
  content.attemptsSucceed = {true};
  surface.shown = false;
  mount();
  runFor(loop, clock, 60000);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(rooms.built.size(), 1u);
  view->input(platform::VisibilityEvent{true});
  runFor(loop, clock, 14990);
  EXPECT_TRUE(reports.empty());
  // Once started, the limit keeps counting while hidden again.
  view->input(platform::VisibilityEvent{false});
  runFor(loop, clock, 20);
  EXPECT_EQ(reports, (std::vector<std::string>{"the room was not drawn in time"}));
}

TEST_F(ViewFixture, AMissingRoomFailsTheStartStep) {
  content.attemptsSucceed = {true, false};
  mount();
  loop.runReady();
  ASSERT_EQ(view->boot().phase, BootPhase::ready);
  view->openRoom("attic");
  EXPECT_EQ(reports, (std::vector<std::string>{"room attic is missing"}));
  EXPECT_NE(view->room(), nullptr);  // opening a missing room from a script changes nothing
}

TEST_F(ViewFixture, TheBootScreenFadesTwoFramesAfterTheFirstDrawnFrame) {
  content.attemptsSucceed = {true};
  mount();
  loop.runReady();
  loop.runReady();
  ASSERT_EQ(view->boot().phase, BootPhase::ready);
  ASSERT_NE(view->room(), nullptr);
  EXPECT_EQ(view->bootScreen().opacity, 1);  // ready alone does not dismiss it
  frames(1);                                 // draws the room: "rendered"
  frames(1);
  EXPECT_EQ(view->bootScreen().opacity, 1);
  frames(1);  // the second frame after it starts the fade
  EXPECT_EQ(view->bootScreen().opacity, 1);
  clock.ms += 250;
  EXPECT_NEAR(view->bootScreen().opacity, 0.5, 1e-9);
  runFor(loop, clock, 250);
  EXPECT_FALSE(view->bootScreen().present);
}

TEST_F(ViewFixture, SpeechLineLastsThreeAndAHalfSecondsFromTheLatestLine) {
  mount();
  view->say("Purr.");
  EXPECT_EQ(view->said(), "Purr.");
  EXPECT_EQ(bus.since(0).back().signal, Json({{"kind", "say"}, {"text", "Purr."}}));
  runFor(loop, clock, 3000);
  view->say("Mrrp?");
  runFor(loop, clock, 3000);
  EXPECT_EQ(view->said(), "Mrrp?");
  runFor(loop, clock, 500);
  EXPECT_EQ(view->said(), "");
}

TEST_F(ViewFixture, WakeLockFollowsVisibility) {
  mount();
  view->input(platform::VisibilityEvent{false});
  view->input(platform::VisibilityEvent{true});
  view.reset();
  EXPECT_EQ(surface.inhibitCalls, (std::vector<bool>{true, false, true, false}));
}

// The interface's part: it names the first room, the lamps each room opens with and where the
// picture goes, and hears when a room runs and when the start is done.
struct RecordingHooks final : BootHooks {
  std::vector<std::string> calls;

  std::string prepare(const BootCandidate& candidate) override {
    calls.push_back("prepare " + candidate.startRoom);
    return "study";
  }
  std::optional<EnvSnapshot> roomEnvironment(const std::string& roomId) const override {
    EnvSnapshot env;
    env.time = "day";
    env.lights = {{roomId + "-lamp", true}};
    return env;
  }
  void roomOpened(RoomRuntime&, const std::string& roomId) override { calls.push_back("opened " + roomId); }
  void entered() override { calls.push_back("entered"); }
  void started() override { calls.push_back("started"); }
  CanvasRect placeCanvas(platform::Size window, bool) override {
    return CanvasRect{0, 0, static_cast<double>(window.width), window.height / 2.0};
  }
};

TEST_F(ViewFixture, AttachedHooksTakePartInBootingAndOpeningRooms) {
  content.attemptsSucceed = {true};
  RecordingHooks hooks;
  view.emplace(
      loop, bus, surface, host, content.start(), rooms, [] { return 1.7e12; },
      [this](const std::string& message) { reports.push_back(message); });
  view->attach(&hooks);
  view->mount();
  loop.runReady();
  ASSERT_NE(view->room(), nullptr);
  // The tips, the review prompt and the store channel wait for the room's first frame.
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"prepare bedroom", "opened study", "entered"}));
  frames(1);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"prepare bedroom", "opened study", "entered", "started"}));
  ASSERT_EQ(rooms.builtIds(), (std::vector<std::string>{"study"}));
  ASSERT_TRUE(rooms.built[0].initial);
  EXPECT_EQ(rooms.built[0].initial->lights, (OrderedMap<bool>{{"study-lamp", true}}));
  EXPECT_EQ(view->room()->canvas().height, 300);

  // Detached, the view opens rooms with their own lamps.
  view->attach(nullptr);
  view->openRoom("hall");
  ASSERT_EQ(rooms.built.size(), 2u);
  EXPECT_FALSE(rooms.built[1].initial);
  EXPECT_EQ(hooks.calls.size(), 4u);
}

}  // namespace
}  // namespace nook
