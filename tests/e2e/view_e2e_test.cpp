// The viewer through the real program: headless, driven over automation with pointer events that
// take the same path as a window's. Dragging turns the view, double taps walk to seats, sit and
// start writing, a floor tap stands up, walking into the bed slides along it, the locked door stays
// shut, the desk lamp toggles (also in a tall window, where the picture fills only the top), the
// window view's close-up frames the window, and the bookshelf's cupboard door swings open and shut.
//
// Walks, seat transitions and the view's smoothing run on the program's own frame clock, so every
// wait below is for a signal, with a limit only against a hung program.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "core/json.h"
#include "nook_program.h"

namespace nook {
namespace {
namespace fs = std::filesystem;

using testing::NookProgram;

// A walk across the room with its sitting down takes a few seconds of frames; a loaded machine
// draws fewer frames, each at most 50 ms of simulated time.
constexpr int motionTimeoutMs = 120000;
// The headless window is 1000 by 600 logical pixels; the picture fills it.
constexpr double windowWidth = 1000;

struct Point {
  double x = 0;
  double y = 0;
};

double degreesOf(double radians) { return radians * 180 / 3.14159265358979323846; }

// An angle in degrees brought into [-180, 180).
double wrapDegrees(double a) { return a - 360 * std::floor((a + 180) / 360); }

class ViewProgram {
 public:
  ViewProgram() {
    std::string binary = NOOK_BINARY_DIR "/bin/nook";
    if (!fs::exists(binary)) {
      ADD_FAILURE() << binary << " is missing: build the target nook before the end-to-end tests";
      return;
    }
    dataDir_ = fs::temp_directory_path() / ("nook-view-e2e-" + std::to_string(::getpid()));
    fs::create_directories(dataDir_);
    // Nothing listens on the discard port: the update check fails at once instead of waiting.
    child.emplace(binary, std::vector<std::string>{"--headless", "--automation", "--data-dir", dataDir_.string(),
                                                   "--api-base", "http://127.0.0.1:9/api"});
  }
  ~ViewProgram() {
    child.reset();
    std::error_code ignored;
    fs::remove_all(dataDir_, ignored);
  }

  bool boot() { return value("next", {"rendered", Json::object(), 0}, NookProgram::bootTimeoutMs).is_object(); }

  // Sends the requests in one write (answers are matched by id).
  std::vector<int> send(const std::vector<std::pair<std::string, Json>>& calls) {
    std::vector<int> ids;
    std::string lines;
    for (const auto& [call, args] : calls) {
      ids.push_back(++lastId_);
      if (!lines.empty()) lines += '\n';
      lines += Json{{"id", ids.back()}, {"call", call}, {"args", args}}.dump();
    }
    EXPECT_TRUE(child->writeLine(lines));
    return ids;
  }

  // The answer to request `id`, waiting up to `timeoutMs` (none after that).
  std::optional<Json> answer(int id, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (auto kept = kept_.find(id); kept != kept_.end()) {
        Json found = std::move(kept->second);
        kept_.erase(kept);
        return found;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() < 0) return std::nullopt;
      std::optional<std::string> line = child->readLine(static_cast<int>(left.count()));
      if (!line) return std::nullopt;
      Json parsed = Json::parse(*line, nullptr, false);
      if (parsed.is_discarded() || !parsed.contains("id") || !parsed["id"].is_number_integer()) continue;
      const int answered = parsed["id"].get<int>();
      kept_[answered] = std::move(parsed);
    }
  }

  Json value(const std::string& call, Json args = Json::array(), int timeoutMs = NookProgram::answerTimeoutMs) {
    return valueOf(send({{call, std::move(args)}})[0], call, timeoutMs);
  }
  Json valueOf(int id, const std::string& call, int timeoutMs = NookProgram::answerTimeoutMs) {
    std::optional<Json> got = answer(id, timeoutMs);
    if (!got) {
      ADD_FAILURE() << "no answer to " << call;
      return nullptr;
    }
    EXPECT_EQ((*got)["ok"], true) << call << ": " << got->dump();
    return (*got)["value"];
  }

  Json state() { return value("state"); }
  std::uint64_t seq() { return value("seq").get<std::uint64_t>(); }

  // The first signal of this kind with these fields after sequence number `after`.
  Json next(const std::string& kind, Json fields, std::uint64_t after, int timeoutMs = motionTimeoutMs) {
    Json entry = value("next", {kind, std::move(fields), after}, timeoutMs);
    return entry.is_object() ? entry["signal"] : Json();
  }

  // The signals after `after` whose kind is one of `kinds`, in order.
  std::vector<Json> signals(std::uint64_t after, const std::set<std::string>& kinds) {
    std::vector<Json> out;
    for (const Json& entry : value("since", {after}))
      if (kinds.contains(entry["signal"]["kind"].get<std::string>())) out.push_back(entry["signal"]);
    return out;
  }

  // Looks in this direction (degrees) and waits until the view has settled there.
  void lookAndSettle(double yaw, double pitch) {
    const std::uint64_t before = seq();
    value("look", {yaw, pitch});
    next("orbit", Json::object(), before, NookProgram::answerTimeoutMs);
  }

  Point pointOf(const std::string& id) {
    Json point = value("pointOf", {id});
    EXPECT_TRUE(point.is_object()) << id << " is not on screen";
    if (!point.is_object()) return {};
    return {point["x"].get<double>(), point["y"].get<double>()};
  }

  // The events go in one request, so the program stamps them together (a double tap's two taps
  // stay inside the tap window however slow its frames are).
  void events(const std::vector<Json>& list) { value("input", Json::array({Json(list)})); }
  static Json pointer(const char* type, Point at) { return {{"type", type}, {"x", at.x}, {"y", at.y}}; }
  void tap(Point at) { events({pointer("pointerdown", at), pointer("pointerup", at)}); }
  void doubleTap(Point at) {
    events(
        {pointer("pointerdown", at), pointer("pointerup", at), pointer("pointerdown", at), pointer("pointerup", at)});
  }

  std::optional<testing::ChildProcess> child;

 private:
  fs::path dataDir_;
  int lastId_ = 0;
  std::map<int, Json> kept_;
};

#define START_PROGRAM(program) \
  ViewProgram program;         \
  ASSERT_TRUE(program.child);  \
  ASSERT_TRUE(program.boot())

TEST(ViewEndToEnd, DraggingTurnsTheViewAndOrbitFollows) {
  START_PROGRAM(program);
  const Json start = program.state();
  // A mouse drag across the whole window would turn by about the view angle: W / f radians.
  const double perWindow = start["screen"]["width"].get<double>() / start["focal"].get<double>();

  // Without smoothing the view is where the drag put it on the next frame.
  program.value("setOptics", Json::array({Json{{"smooth", 0}}}));
  std::uint64_t before = program.seq();
  program.events({ViewProgram::pointer("pointerdown", {500, 300}), ViewProgram::pointer("pointermove", {600, 320}),
                  ViewProgram::pointer("pointermove", {700, 350}), ViewProgram::pointer("pointerup", {700, 350})});
  Json orbit = program.next("orbit", Json::object(), before, NookProgram::answerTimeoutMs);
  const double turned = -degreesOf(200 / windowWidth * perWindow);  // right turns right
  const double lowered = -degreesOf(50 / windowWidth * perWindow);  // down looks down
  EXPECT_NEAR(orbit["yaw"].get<double>(), turned, 0.0006) << orbit.dump();
  EXPECT_NEAR(orbit["pitch"].get<double>(), lowered, 0.0006) << orbit.dump();
  Json state = program.state();
  EXPECT_EQ(state["yaw"], state["yawTarget"]);
  EXPECT_EQ(state["pitch"], state["pitchTarget"]);

  // With soft smoothing the view lags behind the drag, then settles where it points.
  program.value("setOptics", Json::array({Json{{"smooth", 0.25}}}));
  before = program.seq();
  std::vector<int> ids = program.send({
      {"input",
       Json::array({Json::array(
           {ViewProgram::pointer("pointerdown", {500, 350}), ViewProgram::pointer("pointermove", {400, 325}),
            ViewProgram::pointer("pointermove", {300, 300}), ViewProgram::pointer("pointerup", {300, 300})})})},
      {"state", Json::array()},
  });
  Json lagging = program.valueOf(ids.back(), "state");
  EXPECT_NEAR(lagging["yawTarget"].get<double>(), 0, 1e-9);
  EXPECT_NEAR(lagging["pitchTarget"].get<double>(), 0, 1e-9);
  EXPECT_LT(lagging["yaw"].get<double>(), -1) << "the view jumped to the target: " << lagging.dump();
  orbit = program.next("orbit", Json::object(), before, motionTimeoutMs);
  EXPECT_NEAR(orbit["yaw"].get<double>(), 0, 1e-9) << orbit.dump();
  EXPECT_NEAR(orbit["pitch"].get<double>(), 0, 1e-9) << orbit.dump();
  state = program.state();
  EXPECT_EQ(state["yaw"], state["yawTarget"]);
}

TEST(ViewEndToEnd, ADoubleTapOnTheArmchairWalksAndSitsAndAFloorTapStandsUp) {
  START_PROGRAM(program);
  const std::set<std::string> walking{"click", "arrived", "seated", "stood"};
  // From the home position, turned toward the armchair.
  program.lookAndSettle(-80, 0);
  std::uint64_t before = program.seq();
  program.doubleTap(program.pointOf("armchair"));
  program.next("seated", {{"seat", "armchair"}}, before);
  EXPECT_EQ(program.signals(before, walking), (std::vector<Json>{{{"kind", "click"}, {"target", "armchair"}},
                                                                 {{"kind", "arrived"}},
                                                                 {{"kind", "seated"}, {"seat", "armchair"}}}));
  Json state = program.state();
  EXPECT_NEAR(state["eye"]["x"].get<double>(), 50.5, 1e-6) << state["eye"].dump();
  EXPECT_NEAR(state["eye"]["z"].get<double>(), 18, 1e-6) << state["eye"].dump();
  EXPECT_NEAR(wrapDegrees(state["yaw"].get<double>()), 110, 0.01);

  // The floor in front of the armchair: the viewer stands up first, then walks there.
  before = program.seq();
  program.tap({500, 430});
  program.next("arrived", Json::object(), before);
  EXPECT_EQ(program.signals(before, walking), (std::vector<Json>{{{"kind", "stood"}}, {{"kind", "arrived"}}}));
  state = program.state();
  EXPECT_GT(std::hypot(state["eye"]["x"].get<double>() - 50.5, state["eye"]["z"].get<double>() - 18), 5)
      << state["eye"].dump();
}

TEST(ViewEndToEnd, WalkingIntoTheBedSlidesAlongItAndIsBlockedOnce) {
  START_PROGRAM(program);
  program.value("setEye", {10, 50});
  const std::uint64_t before = program.seq();
  // Across the foot of the bed: the walker meets its side, slides along it and gives up there.
  program.value("walkTo", {60, 70});
  program.next("arrived", Json::object(), before);
  EXPECT_EQ(program.signals(before, {"blocked"}), (std::vector<Json>{{{"kind", "blocked"}, {"by", "bed"}}}));
  const Json eye = program.state()["eye"];
  EXPECT_LT(eye["x"].get<double>(), 25) << eye.dump();  // never into the bed
  EXPECT_GT(eye["z"].get<double>(), 60) << eye.dump();  // slid along its side
}

TEST(ViewEndToEnd, WritingAtTheDeskEasesThePitchDownAndAPressEndsIt) {
  START_PROGRAM(program);
  std::uint64_t before = program.seq();
  program.doubleTap(program.pointOf("chair"));
  program.next("seated", {{"seat", "chair"}}, before);
  const Point papers = program.pointOf("papers");
  before = program.seq();
  program.doubleTap(papers);
  program.next("writing", {{"on", true}}, before, NookProgram::answerTimeoutMs);
  EXPECT_NEAR(program.state()["pitchTarget"].get<double>(), -20, 1e-6);

  // The view eases down onto the sheet while it is carried over; "orbit" comes once it rests at
  // -28 (an earlier one may still report the seat's -20, when the sitting down settled late).
  auto awaitOrbit = [&](std::uint64_t after) {
    return program.send({{"next", Json::array({"orbit", Json::object(), after})}})[0];
  };
  int waiting = awaitOrbit(before);
  std::vector<double> pitches;
  Json orbit;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(motionTimeoutMs);
  while (orbit.is_null() && std::chrono::steady_clock::now() < limit) {
    if (std::optional<Json> answer = program.answer(waiting, 0)) {
      ASSERT_EQ((*answer)["ok"], true) << answer->dump();
      const Json& entry = (*answer)["value"];
      if (entry["signal"]["pitch"].get<double>() < -20.5)
        orbit = entry["signal"];
      else
        waiting = awaitOrbit(entry["seq"].get<std::uint64_t>());
      continue;
    }
    pitches.push_back(program.state()["pitchTarget"].get<double>());
  }
  ASSERT_FALSE(orbit.is_null()) << "the view never settled";
  EXPECT_NEAR(orbit["pitch"].get<double>(), -28, 0.01) << orbit.dump();
  EXPECT_NEAR(program.state()["pitchTarget"].get<double>(), -28, 1e-6);
  ASSERT_FALSE(pitches.empty());
  bool between = false;
  for (std::size_t i = 0; i < pitches.size(); ++i) {
    EXPECT_LE(pitches[i], -20 + 1e-9);
    EXPECT_GE(pitches[i], -28 - 1e-9);
    if (i > 0) {
      EXPECT_LE(pitches[i], pitches[i - 1] + 1e-9) << "the pitch went back up at sample " << i;
    }
    between = between || (pitches[i] < -20.5 && pitches[i] > -27.5);
  }
  EXPECT_TRUE(between) << "the pitch jumped instead of easing";
  // Looking down, the papers being written on sit in the middle of the picture, not at its edge.
  const Point writing = program.pointOf("papers");
  EXPECT_GT(writing.y, 600 * 0.3);
  EXPECT_LT(writing.y, 600 * 0.7);

  // A press sends the sheet away; the animation ends and says so.
  before = program.seq();
  program.tap(papers);
  program.next("writing", {{"on", false}}, before);
}

TEST(ViewEndToEnd, TheLockedDoorStaysShutTheDeskLampTogglesAndTheWindowIsFramed) {
  START_PROGRAM(program);
  const std::uint64_t start = program.seq();
  const bool lampOn = program.state()["env"]["lights"]["desk"].get<bool>();

  program.lookAndSettle(180, 0);
  program.doubleTap(program.pointOf("door-leaf"));
  program.next("click", {{"target", "door-leaf"}}, start, NookProgram::answerTimeoutMs);
  EXPECT_EQ(program.state()["env"]["switches"]["door"], false);

  program.lookAndSettle(0, 0);
  std::uint64_t before = program.seq();
  program.doubleTap(program.pointOf("lamp"));
  Json env = program.next("env", Json::object(), before, NookProgram::answerTimeoutMs);
  EXPECT_EQ(env["lights"]["desk"], !lampOn) << env.dump();
  EXPECT_EQ(program.state()["env"]["lights"]["desk"], !lampOn);
  // Nothing turned the door meanwhile, and every change kept it shut.
  for (const Json& signal : program.signals(start, {"turned", "env"})) {
    EXPECT_EQ(signal["kind"], "env") << signal.dump();
    EXPECT_EQ(signal["switches"]["door"], false) << signal.dump();
  }

  // The close-up of the window fills the picture with the view out of it: the tree outside is
  // in sight and the lamp below the window is not, until a key leaves the close-up.
  before = program.seq();
  program.value("focus", {"window-view"});
  program.next("focus", {{"target", "window-view"}}, before);
  EXPECT_TRUE(program.value("pointOf", {"tree"}).is_object());
  EXPECT_TRUE(program.value("pointOf", {"lamp"}).is_null());
  before = program.seq();
  program.events({Json{{"type", "key"}, {"key", "Escape"}}});
  program.next("focus", {{"target", nullptr}}, before);
  EXPECT_TRUE(program.value("pointOf", {"lamp"}).is_object());

  // In a tall window the picture fills only the top: the lamp is found and tapped there.
  program.value("resize", {400, 900});
  Json screen;
  for (int tries = 0; tries < 50 && screen != Json{{"width", 160}, {"height", 224}}; ++tries)
    screen = program.state()["screen"];
  ASSERT_EQ(screen, (Json{{"width", 160}, {"height", 224}}));
  const Point lamp = program.pointOf("lamp");
  EXPECT_LT(lamp.y, 400 * 1.4);
  before = program.seq();
  program.doubleTap(lamp);
  env = program.next("env", Json::object(), before, NookProgram::answerTimeoutMs);
  EXPECT_EQ(env["lights"]["desk"], lampOn) << env.dump();
}

// The cupboard under the bookshelf is the room's switch that turns: a double tap swings its door
// open and the automation's setSwitch swings it shut, each turn ending with "turned". With the cat,
// the clock, the weather and the wind held still the open door changes the picture and the shut one
// gives it back (the view and the door move on the program's frames, so time itself runs on).
TEST(ViewEndToEnd, TheBookshelfCupboardSwingsOpenByATapAndShutBySetSwitch) {
  START_PROGRAM(program);
  for (const auto& [call, args] : std::vector<std::pair<std::string, Json>>{{"freezeCat", {true}},
                                                                            {"showCat", {false}},
                                                                            {"setClock", {"2024-06-21T17:00Z"}},
                                                                            {"setSeason", {"summer"}},
                                                                            {"setWeather", {"clear"}},
                                                                            {"setWind", {0, 200}}})
    program.value(call, args);
  program.lookAndSettle(30, -15);
  const Json shutPicture = program.value("pixels");
  std::uint64_t before = program.seq();
  program.doubleTap(program.pointOf("bookshelf-door"));
  Json turned = program.next("turned", {{"id", "cupboard"}}, before);
  EXPECT_EQ(turned["open"], true) << turned.dump();
  EXPECT_EQ(program.state()["env"]["switches"]["cupboard"], true);
  const Json openPicture = program.value("pixels");
  EXPECT_NE(openPicture, shutPicture);

  before = program.seq();
  program.value("setSwitch", {"cupboard", false});
  turned = program.next("turned", {{"id", "cupboard"}}, before);
  EXPECT_EQ(turned["open"], false) << turned.dump();
  EXPECT_EQ(program.state()["env"]["switches"]["cupboard"], false);
  EXPECT_EQ(program.value("pixels"), shutPicture);
}

}  // namespace
}  // namespace nook
