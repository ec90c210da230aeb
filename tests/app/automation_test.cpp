// The automation interface: request parsing, the bus and state calls without a room, "the game
// is not running yet", waiting answers out of order, test-only input, and the room members.
#include "app/automation.h"

#include <gtest/gtest.h>

#include "core/json.h"
#include "core/numbers.h"
#include "tests/support/fakes.h"

namespace nook {
namespace {
using testing::FakeClock;

struct AutomationFixture : ::testing::Test {
  FakeClock clock;
  EventLoop loop{clock.clock()};
  SignalBus bus;
  testing::FakeSurface surface;
  testing::FakeHost host;
  std::vector<std::string> lines;
  std::vector<platform::Event> dispatched;
  std::optional<GameView> view;
  std::optional<Automation> automation;
  std::vector<double> catSteps;
  int renders = 0;

  // A view whose content offers one candidate whose room draws and has a cat.
  void start(bool withContent) {
    GameViewParts parts;
    if (withContent) {
      parts.startContent = [](StartStep step, std::function<void(Outcome<ContentStarted>)> done) {
        step(BootCandidate{nullptr, "bundle", "1.0", "bedroom"}, [done](std::exception_ptr error) {
          done(error ? Outcome<ContentStarted>::failure(error) : Outcome<ContentStarted>::success({}));
        });
      };
      parts.buildRoom = [this](const BootCandidate&, const std::string&, std::function<void(const std::string&)>) {
        RoomParts room;
        room.render = [this](const RenderInputs&) { ++renders; };
        room.updateCat = [this](double dt) {
          catSteps.push_back(dt);
          return std::vector<Signal>{};
        };
        room.operations["setLight"] = [](const Json& args) { return Json{{"setLight", args}}; };
        room.operations["look"] = [](const Json& args) { return args; };
        return room;
      };
    } else {
      parts.startContent = noContentStart(loop);
    }
    view.emplace(
        loop, bus, surface, host, std::move(parts), [] { return 1.7e12; }, [](const std::string&) {});
    automation.emplace(
        bus, *view, surface, [this](const platform::Event& event) { dispatched.push_back(event); },
        [this](const std::string& line) { lines.push_back(line); });
    view->mount();
    loop.runReady();
    loop.runReady();
  }

  Json send(const std::string& line) {
    std::size_t before = lines.size();
    automation->handleLine(line);
    if (lines.size() == before) return nullptr;
    return Json::parse(lines.back());
  }
  Json call(int id, const std::string& name, Json args = Json::array()) {
    return send(Json{{"id", id}, {"call", name}, {"args", args}}.dump());
  }
};

TEST_F(AutomationFixture, StateAndBusCallsWorkWithoutARoom) {
  start(false);
  Json state = call(1, "state");
  EXPECT_EQ(state["id"], 1);
  EXPECT_EQ(state["ok"], true);
  EXPECT_EQ(state["value"]["phase"], "checking");
  EXPECT_EQ(call(2, "seq")["value"], 1);
  Json since = call(3, "since", {0});
  ASSERT_EQ(since["value"].size(), 1u);
  EXPECT_EQ(since["value"][0]["seq"], 1);
  EXPECT_EQ(since["value"][0]["signal"]["phase"], "checking");
  Json next = call(4, "next", {"boot", {{"phase", "checking"}}, 0});
  EXPECT_EQ(next["value"]["seq"], 1);
}

TEST_F(AutomationFixture, RoomMembersWaitForARoom) {
  start(false);
  for (const char* member :
       {"setLamp",    "focus",    "setLight",     "setEye",   "walkTo",   "setSeason", "setWind",
        "setWeather", "placeCat", "setTimeScale", "resetCat", "request",  "advance",   "advanceUntil",
        "showCat",    "pointOf",  "pixels",       "look",     "setClock", "freezeCat"}) {
    Json answer = call(7, member, {1});
    EXPECT_EQ(answer, Json({{"id", 7}, {"ok", false}, {"error", "the game is not running yet"}})) << member;
  }
}

TEST_F(AutomationFixture, BadRequestsGetClearErrors) {
  start(false);
  Json malformed = send("{\"id\":1,\"call\":");
  EXPECT_TRUE(malformed["id"].is_null());
  EXPECT_EQ(malformed["ok"], false);
  EXPECT_EQ(send("[1,2]")["ok"], false);
  EXPECT_EQ(send("{\"id\":\"a\"}"), Json({{"id", "a"}, {"ok", false}, {"error", "a request needs a call name"}}));
  EXPECT_EQ(call(2, "dance")["error"], "unknown call dance");
  EXPECT_EQ(send("{\"id\":3,\"call\":\"seq\",\"args\":5}")["error"], "args must be an array");
  EXPECT_EQ(call(4, "since", {"x"})["error"], "since needs a number as argument 1");
  EXPECT_TRUE(send("   ").is_null());  // blank lines are ignored
}

TEST_F(AutomationFixture, NextAnswersWhenItsSignalComesOutOfOrder) {
  start(false);
  EXPECT_TRUE(call(1, "next", {"say"}).is_null());  // waits
  EXPECT_EQ(call(2, "seq")["id"], 2);
  view->say("Hello");
  Json answer = Json::parse(lines.back());
  EXPECT_EQ(answer["id"], 1);
  EXPECT_EQ(answer["value"]["signal"], Json({{"kind", "say"}, {"text", "Hello"}}));
}

TEST_F(AutomationFixture, InputEventsTakeTheDispatchPath) {
  start(false);
  EXPECT_EQ(call(1, "input", {{{"type", "pointerdown"}, {"x", 10}, {"y", 20}, {"pointer", "touch"}, {"id", 3}}})["ok"],
            true);
  EXPECT_EQ(call(2, "input", {{{"type", "wheel"}, {"x", 1}, {"y", 2}, {"delta", -120}}})["ok"], true);
  EXPECT_EQ(call(3, "input", {{{"type", "key"}, {"key", "Escape"}}})["ok"], true);
  ASSERT_EQ(dispatched.size(), 3u);
  auto pointer = std::get<platform::PointerEvent>(dispatched[0]);
  EXPECT_EQ(pointer.phase, platform::PointerPhase::down);
  EXPECT_EQ(pointer.kind, platform::PointerKind::touch);
  EXPECT_EQ(pointer.id, 3);
  EXPECT_EQ(std::get<platform::WheelEvent>(dispatched[1]).delta, -120);
  EXPECT_EQ(std::get<platform::KeyEvent>(dispatched[2]).key, "Escape");
  EXPECT_EQ(call(4, "input", {{{"type", "pointerup"}}})["error"], "a pointerup event needs a number x");
  EXPECT_EQ(call(5, "input", {{{"type", "swipe"}}})["error"], "unknown input type swipe");
}

TEST_F(AutomationFixture, ResizeOnlyHeadless) {
  start(false);
  EXPECT_EQ(call(1, "resize", {640, 480})["ok"], true);
  EXPECT_EQ(surface.size.width, 640);
  EXPECT_EQ(call(2, "resize", {0, 480})["ok"], false);
  surface.isHeadless = false;
  EXPECT_EQ(call(3, "resize", {800, 600})["error"], "resize works only with --headless");
}

TEST_F(AutomationFixture, RoomMembersReachTheRoom) {
  start(true);
  ASSERT_NE(view->room(), nullptr);
  EXPECT_EQ(call(1, "setTimeScale", {2})["ok"], true);
  EXPECT_EQ(call(2, "state")["value"]["timeScale"], 2);
  EXPECT_EQ(call(3, "advance", {1})["ok"], true);
  EXPECT_EQ(catSteps.size(), 60u);
  EXPECT_EQ(call(4, "advanceUntil", {"landed", Json::object(), 0.1})["error"], "no landed {} within 0.1s of cat time");
  EXPECT_EQ(call(5, "setLamp", {true})["value"], Json({{"setLight", {"desk", true}}}));
  Json look = call(6, "look", {180, 90})["value"];
  EXPECT_DOUBLE_EQ(look[0].get<double>(), pi);
  EXPECT_DOUBLE_EQ(look[1].get<double>(), pi / 2);
  EXPECT_EQ(call(7, "focus", {"desk"})["error"], "focus is not available in this room");
  EXPECT_EQ(call(8, "freezeCat", {true})["ok"], true);
  EXPECT_TRUE(view->room()->paused());
  EXPECT_EQ(call(9, "pointOf", {"lamp"})["value"], nullptr);
  EXPECT_EQ(call(10, "setClock", {"2024-06-21T12:00:00Z"})["ok"], true);
  EXPECT_EQ(view->room()->clockOverride(), 1718971200000.0);
  EXPECT_EQ(call(11, "setClock", {nullptr})["ok"], true);
  EXPECT_FALSE(view->room()->clockOverride());
  EXPECT_EQ(call(12, "setClock", {"tomorrow"})["error"], "not a date: tomorrow");
}

TEST(DateText, InstantsOfTheAcceptedForms) {
  struct Case {
    const char* text;
    double ms;
  };
  const Case cases[] = {
      {"1970-01-01", 0},
      {"2024-06-21", 1718928000000.0},
      {"2024-06-21T12:00", 1718971200000.0},
      {"2024-06-21T12:00:00.250Z", 1718971200250.0},
      {"2024-06-21T14:00:00+02:00", 1718971200000.0},
      {"2024-06-21T07:30:00-04:30", 1718971200000.0},
      {"2000-02-29T00:00:00Z", 951782400000.0},
  };
  for (const Case& c : cases) EXPECT_EQ(parseDateText(c.text), c.ms) << c.text;
  for (const char* bad : {"", "2024-13-01", "2024-06-21 12:00", "2024-06-21T12", "2024-06-21T12:00+0200", "24-06-21"}) {
    EXPECT_THROW(parseDateText(bad), std::runtime_error) << bad;
  }
}

}  // namespace
}  // namespace nook
