// The automation interface: request parsing, the bus and state calls without a room, "the game
// is not running yet", waiting answers out of order, test-only input, and the room members'
// arguments read into the room's typed calls.
#include "app/automation.h"

#include <cmath>

#include <gtest/gtest.h>

#include "app/automation_room.h"
#include "app/input_reader.h"
#include "cat/random_source.h"
#include "core/json.h"
#include "core/numbers.h"
#include "tests/support/fakes.h"
#include "tests/support/recording_room.h"

namespace nook {
namespace {
using testing::FakeClock;

// Wires a real EventLoop driven by a fake clock, a bus, a fake surface and host, and a room
// builder that records in `room` everything the room is asked to do. `lines` collects each answer
// line and `dispatched` each input event that Automation forwards.
struct AutomationFixture : ::testing::Test {
  FakeClock clock;
  EventLoop loop{clock.clock()};
  SignalBus bus;
  testing::FakeSurface surface;
  testing::FakeHost host;
  std::vector<std::string> lines;
  std::vector<platform::Event> dispatched;
  testing::RoomScript room;
  testing::RecordingRoomBuilder rooms{room};
  // Both are optional so that each test can set room's script fields before start builds them.
  std::optional<RootView> view;
  std::optional<Automation> automation;

  // A view whose content offers one candidate whose room draws and has a cat.
  void start(bool withContent) {
    // Without content the boot stays in its "checking" phase and no room is made.
    ContentStart content = noContentStart(loop);
    if (withContent) {
      content = [](StartStep step, std::function<void(Result<ContentStarted>)> done) {
        step(BootCandidate{nullptr, "bundle", "1.0", "bedroom"}, [done](Result<void> verdict) {
          // The single candidate's verdict decides the start; an error verdict becomes a failed
          // start.
          done(verdict.ok() ? Result<ContentStarted>(ContentStarted{}) : Result<ContentStarted>(verdict.error()));
        });
      };
    }
    // The view's time function returns a fixed number of milliseconds, 1.7e12.
    view.emplace(
        loop, bus, surface, host, std::move(content), rooms, [] { return 1.7e12; }, [](const std::string&) {});
    automation.emplace(
        bus, *view, nullptr, surface, [this](const platform::Event& event) { dispatched.push_back(event); },
        [this](const std::string& line) { lines.push_back(line); });
    view->mount();
    // Two passes after mount let the queued boot steps run before a test makes any call.
    loop.runReady();
    loop.runReady();
  }

  Json send(const std::string& line) {
    std::size_t before = lines.size();
    automation->handleLine(line);
    // No new line means the call is waiting, as next does, or the line was ignored; either way
    // send returns null.
    if (lines.size() == before) return nullptr;
    return Json::parse(lines.back());
  }
  Json call(int id, const std::string& name, Json args = Json::array()) {
    // Builds {"id","call","args"}; args defaults to an empty array.
    return send(Json{{"id", id}, {"call", name}, {"args", args}}.dump());
  }
};

TEST_F(AutomationFixture, StateAndBusCallsWorkWithoutARoom) {
  start(false);
  Json state = call(1, "state");
  EXPECT_EQ(state["id"], 1);
  EXPECT_EQ(state["ok"], true);
  // The phase signal from mount is the bus's first, so seq is 1.
  EXPECT_EQ(state["value"]["phase"], "checking");
  EXPECT_EQ(call(2, "seq")["value"], 1);
  // since 0 returns the signals after sequence 0, which here is just that one.
  Json since = call(3, "since", {0});
  ASSERT_EQ(since["value"].size(), 1u);
  EXPECT_EQ(since["value"][0]["seq"], 1);
  EXPECT_EQ(since["value"][0]["signal"]["phase"], "checking");
  // next takes a signal name, fields to match and a sequence to start after; with 0 it answers at
  // once from history.
  Json next = call(4, "next", {"boot", {{"phase", "checking"}}, 0});
  EXPECT_EQ(next["value"]["seq"], 1);
}

TEST_F(AutomationFixture, RoomMembersWaitForARoom) {
  start(false);
  // Every room member gets the same refusal while there is no room, whatever its argument.
  for (const char* member :
       {"setLamp",    "focus",    "setLight",     "setEye",   "walkTo",   "setSeason", "setWind",
        "setWeather", "placeCat", "setTimeScale", "resetCat", "request",  "advance",   "advanceUntil",
        "showCat",    "pointOf",  "pixels",       "look",     "setClock", "freezeCat", "setSwitch"}) {
    Json answer = call(7, member, {1});
    EXPECT_EQ(answer, Json({{"id", 7}, {"ok", false}, {"error", "the game is not running yet"}})) << member;
  }
}

TEST_F(AutomationFixture, BadRequestsGetClearErrors) {
  start(false);
  // A line cut off in the middle is not JSON, so its id cannot be read and comes back null.
  Json malformed = send("{\"id\":1,\"call\":");
  EXPECT_TRUE(malformed["id"].is_null());
  EXPECT_EQ(malformed["ok"], false);
  EXPECT_EQ(send("[1,2]")["ok"], false);
  // An id that was read is echoed even when it is text.
  EXPECT_EQ(send("{\"id\":\"a\"}"), Json({{"id", "a"}, {"ok", false}, {"error", "a request needs a call name"}}));
  EXPECT_EQ(call(2, "dance")["error"], "unknown call dance");
  EXPECT_EQ(send("{\"id\":3,\"call\":\"seq\",\"args\":5}")["error"], "args must be an array");
  EXPECT_EQ(call(4, "since", {"x"})["error"], "since needs a number as argument 1");
  EXPECT_TRUE(send("   ").is_null());  // blank lines are ignored
}

TEST_F(AutomationFixture, ALineNestedTooDeeplyIsNotJson) {
  start(false);
  // 200000 nested arrays give the "not JSON" answer instead of bringing the interface down, and
  // the next call still works.
  const std::size_t depth = 200'000;
  const std::string line =
      R"({"id":1,"args":)" + std::string(depth, '[') + std::string(depth, ']') + R"(,"call":"seq"})";
  EXPECT_EQ(send(line), Json({{"id", nullptr}, {"ok", false}, {"error", "the request is not JSON"}}));
  EXPECT_EQ(call(2, "seq")["ok"], true);
}

TEST_F(AutomationFixture, NextAnswersWhenItsSignalComesOutOfOrder) {
  start(false);
  // No "say" signal yet, so next waits and writes nothing; the seq call answers first, and the say
  // then answers id 1.
  EXPECT_TRUE(call(1, "next", {"say"}).is_null());  // waits
  EXPECT_EQ(call(2, "seq")["id"], 2);
  view->say("Hello");
  Json answer = Json::parse(lines.back());
  EXPECT_EQ(answer["id"], 1);
  EXPECT_EQ(answer["value"]["signal"], Json({{"kind", "say"}, {"text", "Hello"}}));
}

TEST_F(AutomationFixture, InputEventsTakeTheDispatchPath) {
  start(false);
  // Each input record becomes a platform event, passed in call order to the dispatch callback
  // rather than to the room.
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
  // A missing coordinate is refused with a message naming the event type.
  EXPECT_EQ(call(4, "input", {{{"type", "pointerup"}}})["error"], "a pointerup event needs a number x");
  EXPECT_EQ(call(5, "input", {{{"type", "swipe"}}})["error"], "unknown input type swipe");
}

TEST_F(AutomationFixture, ResizeOnlyHeadless) {
  start(false);
  // resize changes the fake surface only while it reports being headless; a zero width is refused.
  EXPECT_EQ(call(1, "resize", {640, 480})["ok"], true);
  EXPECT_EQ(surface.size.width, 640);
  EXPECT_EQ(call(2, "resize", {0, 480})["ok"], false);
  surface.isHeadless = false;
  EXPECT_EQ(call(3, "resize", {800, 600})["error"], "resize works only with --headless");
}

TEST_F(AutomationFixture, StateWithoutARoomHasEveryFieldNull) {
  start(false);
  Json state = call(1, "state")["value"];
  EXPECT_EQ(state["phase"], "checking");
  EXPECT_EQ(state["said"], "");
  // Each field is present with a null value, not left out.
  for (const char* field :
       {"source", "save", "env", "yaw", "eye", "screen", "season", "wind", "weather", "timeScale", "cat"}) {
    ASSERT_TRUE(state.contains(field)) << field;
    EXPECT_TRUE(state[field].is_null()) << field;
  }
}

TEST_F(AutomationFixture, RoomMembersReachTheRoom) {
  start(true);
  ASSERT_NE(view->room(), nullptr);
  EXPECT_EQ(call(1, "setTimeScale", {2})["ok"], true);
  EXPECT_EQ(call(2, "state")["value"]["timeScale"], 2);
  EXPECT_EQ(call(3, "advance", {1})["ok"], true);
  // One second at 60 updates per second gives 60 cat steps.
  EXPECT_EQ(room.catSteps.size(), 60u);
  // The scripted cat never lands, so the error quotes the fields as compact JSON together with the
  // time span.
  EXPECT_EQ(call(4, "advanceUntil", {"landed", Json::object(), 0.1})["error"], "no landed {} within 0.1s of cat time");
  EXPECT_EQ(call(4, "advanceUntil", {"landed", {{"surface", "bed"}}, 0.5})["error"],
            "no landed {\"surface\":\"bed\"} within 0.5s of cat time");
  EXPECT_EQ(call(5, "setLamp", {true}), Json({{"id", 5}, {"ok", true}, {"value", nullptr}}));
  EXPECT_EQ(room.lights, (std::vector<std::pair<std::string, bool>>{{"desk", true}}));
  EXPECT_EQ(call(5, "setSwitch", {"wardrobe", true})["ok"], true);
  EXPECT_EQ(room.switches, (std::vector<std::pair<std::string, bool>>{{"wardrobe", true}}));
  EXPECT_EQ(call(6, "look", {180, 90})["ok"], true);
  ASSERT_EQ(room.looks.size(), 1u);
  // look takes degrees and the room receives radians: 180 becomes pi and 90 becomes pi/2.
  EXPECT_DOUBLE_EQ(room.looks[0].x, pi);
  EXPECT_DOUBLE_EQ(room.looks[0].y, pi / 2);
  EXPECT_EQ(call(7, "focus", {"desk"})["ok"], true);
  EXPECT_EQ(room.focuses, (std::vector<std::string>{"desk"}));
  EXPECT_EQ(call(8, "freezeCat", {true})["ok"], true);
  EXPECT_TRUE(view->room()->paused());
  EXPECT_EQ(call(9, "pointOf", {"lamp"})["value"], nullptr);
  EXPECT_EQ(call(10, "setClock", {"2024-06-21T12:00:00Z"})["ok"], true);
  // setClock turns the text into a millisecond override, and null clears it.
  EXPECT_EQ(view->room()->clockOverride(), 1718971200000.0);
  EXPECT_EQ(call(11, "setClock", {nullptr})["ok"], true);
  EXPECT_FALSE(view->room()->clockOverride());
  EXPECT_EQ(call(12, "setClock", {"tomorrow"})["error"], "not a date: tomorrow");
  EXPECT_EQ(call(13, "resetCat", {7})["ok"], true);
  EXPECT_EQ(call(14, "resetCat", Json::array())["ok"], true);
  // resetCat with no argument uses seedFromNumber(0).
  EXPECT_EQ(room.catSeeds, (std::vector<std::uint32_t>{7, seedFromNumber(0)}));
  // The room's own operations are not members of their own.
  EXPECT_EQ(call(15, "walkHome")["error"], "unknown call walkHome");
}

TEST_F(AutomationFixture, AdvanceUntilAnswersTheFirstMatchingCatSignal) {
  // The first scripted update is a walk and the second a sit, so advanceUntil stops after two
  // steps.
  room.catUpdates = {{StepStarted{StepType::walk, std::nullopt, "floor"}},
                     {StepStarted{StepType::act, Act::sit, "floor"}, RoutineStarted{Routine::window}}};
  start(true);
  EXPECT_EQ(call(1, "advanceUntil", {"step", {{"activity", "sit"}}, 1})["value"],
            Json({{"kind", "step"}, {"type", "act"}, {"activity", "sit"}, {"surface", "floor"}}));
  EXPECT_EQ(room.catSteps.size(), 2u);
}

TEST_F(AutomationFixture, ArgumentsOfTheWrongTypeNameTheMemberAndPosition) {
  start(true);
  struct Case {
    const char* member;
    Json args;
    const char* error;
  };
  // Each error names the member and the argument's position, counting from 1.
  const Case cases[] = {
      {"look", {10, "up"}, "look needs a number as argument 2"},
      {"setLight", {"desk", 1}, "setLight needs true or false as argument 2"},
      {"setSwitch", {1, true}, "setSwitch needs a text as argument 1"},
      {"setLamp", {"on"}, "setLamp needs true or false as argument 1"},
      {"focus", {3}, "focus needs a text as argument 1"},
      {"walkTo", {1}, "walkTo needs a number as argument 2"},
      {"setSeason", {true}, "setSeason needs a text as argument 1"},
      {"setWind", {"calm", 0}, "setWind needs a number as argument 1"},
      {"setWeather", {3}, "setWeather needs a preset name, a weather record or null"},
      {"placeCat", {"desk"}, "placeCat needs a text as argument 2"},
      {"advanceUntil", {"landed", 5, 1}, "advanceUntil needs a record of fields as argument 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(call(1, c.member, c.args)["error"], c.error) << c.member;
}

TEST_F(AutomationFixture, NumbersOutsideTheirRangeAreRefusedBeforeTheRoomSeesThem) {
  start(true);
  struct Case {
    const char* member;
    Json args;
    const char* error;
  };
  // Each limit is checked before the room is called; 1e308 and -1e308 test extreme values on
  // either side.
  const Case cases[] = {
      {"advance", {1e308}, "advance needs a number of seconds between 0 and 3600 as argument 1"},
      {"advance", {-1}, "advance needs a number of seconds between 0 and 3600 as argument 1"},
      {"advance", {3e7}, "advance needs a number of seconds between 0 and 3600 as argument 1"},
      {"advanceUntil",
       {"landed", nullptr, 1e9},
       "advanceUntil needs a number of seconds between 0 and 3600 as argument 3"},
      {"setTimeScale", {1e308}, "setTimeScale needs a time scale between 0 and 100 as argument 1"},
      {"setTimeScale", {-1}, "setTimeScale needs a time scale between 0 and 100 as argument 1"},
      {"look", {1e308, 0}, "look needs a yaw in degrees between -36000 and 36000 as argument 1"},
      {"look", {0, -1e308}, "look needs a pitch in degrees between -90 and 90 as argument 2"},
      {"walkTo", {1e308, 0}, "walkTo needs a floor coordinate between -50000 and 50000 as argument 1"},
      {"setEye", {0, -1e308}, "setEye needs a floor coordinate between -50000 and 50000 as argument 2"},
      {"setWind", {1e308, 0}, "setWind needs a wind speed between 0 and 100 as argument 1"},
      {"setWind", {1, -1e308}, "setWind needs a bearing in degrees between -360 and 360 as argument 2"},
      {"setWeather", {{{"cover", 1e308}}}, "setWeather needs a fraction between 0 and 1 as cover"},
      {"setWeather", {{{"windSpeed", -1}}}, "setWeather needs a wind speed between 0 and 100 as windSpeed"},
      {"setOptics", {{{"fov", 1e308}}}, "setOptics needs a field of view in degrees between 1 and 179 as fov"},
      {"setOptics", {{{"turn", -1e308}}}, "setOptics needs a turn factor between -100 and 100 as turn"},
      {"setOptics", {{{"smooth", "slow"}}}, "setOptics needs a number as smooth"},
      {"setOptics", {{{"centred", 1}}}, "setOptics needs true or false as centred"},
      {"resetCat", {-1}, "resetCat needs a seed between 0 and 4294967295 as argument 1"},
      {"resetCat", {1e308}, "resetCat needs a seed between 0 and 4294967295 as argument 1"},
      {"since", {1e308}, "since needs a sequence number between 0 and 9007199254740992 as argument 1"},
      {"next", {"say", nullptr, -1e308}, "next needs a sequence number between 0 and 9007199254740992 as argument 3"},
      {"input",
       {{{"type", "pointermove"}, {"x", 1e308}, {"y", 0}}},
       "a pointermove event needs a number between -50000 and 50000 as x"},
      {"input",
       {{{"type", "wheel"}, {"x", 0}, {"y", 0}, {"delta", -1e308}}},
       "a wheel event needs a number between -50000 and 50000 as delta"},
      {"input", {{{"type", "key"}, {"key", "a"}, {"shift", "yes"}}}, "a key event needs true or false as shift"},
      {"resize", {1e308, 480}, "resize needs a size in pixels between 1 and 8192 as argument 1"},
      {"resize", {640, 16384}, "resize needs a size in pixels between 1 and 8192 as argument 2"},
      {"resize", {8192, 8192}, "resize needs a width times height of at most 16777216 pixels"},
  };
  // The room's call count is taken before the cases run; afterwards it must be unchanged.
  const std::size_t calls = room.calls.size();
  for (const Case& c : cases) EXPECT_EQ(call(1, c.member, c.args)["error"], c.error) << c.member << c.args;
  EXPECT_EQ(room.calls.size(), calls) << "a refused call reaches nothing";
  EXPECT_TRUE(room.looks.empty());
  EXPECT_TRUE(room.optics.empty());
  EXPECT_TRUE(room.weathers.empty());
  EXPECT_TRUE(room.catSteps.empty());
  EXPECT_TRUE(room.catSeeds.empty());
  EXPECT_TRUE(dispatched.empty());
  Json state = call(2, "state")["value"];
  EXPECT_EQ(state["timeScale"], 1);
  // Finite eye values show that no out-of-range coordinate reached the view.
  for (const Json& number : state["eye"]) EXPECT_TRUE(std::isfinite(number.get<double>())) << state;
  EXPECT_NE(surface.size.width, 8192);
}

TEST_F(AutomationFixture, TheLimitsThemselvesAreAccepted) {
  start(true);
  EXPECT_EQ(call(1, "advance", {3600})["ok"], true);
  // 3600 s at 60 updates per second is 216000 steps.
  EXPECT_EQ(room.catSteps.size(), 216000u) << "an hour of 1/60 s updates";
  EXPECT_EQ(call(2, "look", {-36000, 90})["ok"], true);
  EXPECT_EQ(call(3, "setEye", {50000, -50000})["ok"], true);
  EXPECT_EQ(call(4, "resize", {8192, 2048})["ok"], true);
  EXPECT_EQ(surface.size.width, 8192);
  // 4294967295 is the largest seed a 32-bit unsigned number can hold.
  EXPECT_EQ(call(5, "resetCat", {4294967295.0})["ok"], true);
  EXPECT_EQ(call(6, "setOptics", {{{"fov", 179}, {"turn", -100}, {"smooth", 0}}})["ok"], true);
}

TEST_F(AutomationFixture, LibraryErrorsAreToldInOurOwnWords) {
  start(true);
  // A run of fractional digits that std::stod reports as out of range.
  EXPECT_EQ(call(2, "setClock", {"2024-06-21T12:00:00." + std::string(400, '0') + "1Z"})["ok"], true);
  EXPECT_EQ(view->room()->clockOverride(), 1718971200000.0);
  EXPECT_EQ(call(3, "input", {{{"type", "pointerdown"}, {"x", 1}, {"y", 2}, {"pointer", 5}}})["error"],
            "pointer must be \"mouse\" or \"touch\"");
}

TEST_F(AutomationFixture, OverlongRequestLinesAreRefused) {
  start(false);
  // One byte of content at maxInputLineBytes plus the request's framing puts the line over the
  // limit that the message states.
  std::string line = "{\"id\":1,\"call\":\"seq\",\"args\":[\"" + std::string(maxInputLineBytes, 'x') + "\"]}";
  EXPECT_EQ(send(line),
            Json({{"id", nullptr}, {"ok", false}, {"error", "a request line may be at most 1048576 bytes"}}));
}

TEST_F(AutomationFixture, CatMembersInARoomWithoutTheCatAreNotAvailable) {
  room.withCat = false;
  start(true);
  // The room refuses before the arguments are read.
  EXPECT_EQ(call(1, "request", {"groom"})["error"], "request is not available in this room");
  EXPECT_EQ(call(2, "placeCat", Json::array())["error"], "placeCat is not available in this room");
  EXPECT_EQ(call(3, "resetCat", {1})["error"], "resetCat is not available in this room");
  EXPECT_TRUE(call(4, "state")["value"]["cat"].is_null());
}

TEST(AutomationRoomArguments, WeatherChoicesOfEachForm) {
  // null means live weather, and text names a preset.
  EXPECT_EQ(weatherChoiceArg(nullptr), WeatherChoice(LiveWeather{}));
  EXPECT_EQ(weatherChoiceArg("rainy"), WeatherChoice(PresetWeather{"rainy"}));
  // A record's fields of the wrong type are left out, not refused.
  WeatherOverride custom;
  // "fog" is text where a number is expected, so it is missing from the expected override.
  custom.cover = 0.4;
  custom.precip = "snow";
  custom.windSpeed = 7;
  custom.windFrom = 90;
  EXPECT_EQ(
      weatherChoiceArg({{"cover", 0.4}, {"precip", "snow"}, {"fog", "thick"}, {"windSpeed", 7}, {"windFrom", 90}}),
      WeatherChoice(custom));
}

TEST(AutomationRoomArguments, OpticsRecordsKeepDefaultsForMissingFields) {
  const view::ViewSettings defaults;
  const view::ViewSettings none = opticsArg(nullptr);
  EXPECT_EQ(none.fov, defaults.fov);
  EXPECT_EQ(none.turn, defaults.turn);
  const view::ViewSettings chosen = opticsArg({{"fov", 90}, {"turn", 2}, {"centred", true}});
  EXPECT_EQ(chosen.fov, 90.0);
  EXPECT_EQ(chosen.turn, 2);
  EXPECT_EQ(chosen.smooth, defaults.smooth);
  EXPECT_TRUE(chosen.centred);
  // fov is optional: null leaves it empty.
  EXPECT_FALSE(opticsArg({{"fov", nullptr}}).fov) << "null is the room's own field of view";
}

TEST(DateText, InstantsOfTheAcceptedForms) {
  struct Case {
    const char* text;
    double ms;
  };
  // A date alone is midnight UTC, and a time without a zone is read as UTC; offsets are
  // subtracted, so 14:00 at +02:00 and 07:30 at -04:30 are both 12:00 UTC.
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
  // Refused: empty text, month 13, a space as separator, an hour without minutes, an offset
  // without a colon and a two-digit year.
  for (const char* bad : {"", "2024-13-01", "2024-06-21 12:00", "2024-06-21T12", "2024-06-21T12:00+0200", "24-06-21"}) {
    EXPECT_THROW(parseDateText(bad), std::runtime_error) << bad;
  }
}

}  // namespace
}  // namespace nook
