// Frame cost of the renderer with the built-in room and street on headless GL (llvmpipe on
// machines without a GPU): one frame (G-buffer and palette pass at 160 by 144) and one redraw
// of the lamp and sun shadow maps, on a moonlit night with the sky dome and the cat in view,
// and a run of live frames (the cat about, the wind blowing, leaves falling, the clock ticking)
// with its median and 95th percentile frame time.
// Needs the baked asset root (target nook_asset_root); the first run also writes the room's
// picture next to the binary's build tree.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "cat/cat.h"
#include "content/bundle_loader.h"
#include "content/json_check.h"
#include "core/axes.h"
#include "environment/weather_effects.h"
#include "platform/freed_memory.h"
#include "render/renderer.h"
#include "render/screen_output.h"
#include "tests/render/headless_gl.h"

namespace {

using namespace nook;

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct Scene {
  LoadedContent content;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<WeatherEffects> effects;
};

// The stage with the room's lamps as the room file sets them, or all of them on.
render::RenderEnvironment environmentOf(const RoomDefinition& room, std::string stage, bool allLampsOn = false) {
  render::RenderEnvironment environment;
  environment.stage = std::move(stage);
  for (const auto& [id, light] : room.lights) environment.lights.emplace_back(id, allLampsOn || light.on);
  return environment;
}

// The built-in bundle read from the baked asset root, and a renderer over its start room.
Scene& scene() {
  static Scene* built = [] {
    // As the program does: frames reuse the memory the last one freed.
    platform::keepFreedMemoryForReuse();
    std::string whyNot;
    if (!render::testing::useHeadlessGl(whyNot)) throw std::runtime_error(whyNot);
    const std::string root = std::string(NOOK_BINARY_DIR) + "/asset-root";
    const auto manifestText = readFile(root + "/bundle/manifest.json");
    if (!manifestText) throw std::runtime_error("bake the asset root first (target nook_asset_root)");
    const BundleManifest manifest = parseBundleManifest(parseJsonText(*manifestText, "manifest.json"), "manifest.json");
    BundleFiles files;
    files.builtIn = [root](std::string_view path) { return readFile(root + std::string(path)); };
    auto* s = new Scene{load(manifest, files), nullptr, nullptr};
    const RoomDefinition& room = s->content.rooms.front().second;
    const auto& resolution = s->content.game.resolution;
    s->renderer = std::make_unique<render::Renderer>(resolution.width, resolution.height, room, s->content.palette,
                                                     s->content.textures,
                                                     s->content.world ? &s->content.world->objects : nullptr);
    s->effects = std::make_unique<WeatherEffects>(
        roomLeafEmitters(room, s->content.world ? &s->content.world->objects : nullptr));
    render::CameraPose camera;
    camera.position = contentToRender({0, 8, -40});
    camera.view = glm::lookAt(camera.position, contentToRender({0, 8, 100}), glm::dvec3(0, 1, 0));
    camera.projection = glm::perspective(glm::radians(71.5), double(resolution.width) / resolution.height,
                                         render::viewNear, render::viewFar);
    s->renderer->setCamera(camera);
    const render::RenderEnvironment environment = environmentOf(room, "night");
    s->renderer->setEnv(environment);
    // A moonlit night with a few clouds through the window, and the cat in its basket.
    SkyState sky;
    sky.sun.altitude = -30;
    sky.sun.dir = glm::normalize(glm::dvec3(0.2, 0.5, -0.8));
    sky.moon.altitude = 20;
    sky.moon.dir = glm::normalize(glm::dvec3(-0.05, -0.34, 0.94));
    sky.moon.lit = 0.7;
    s->renderer->setSky(sky);
    WeatherState weather;
    weather.cover = 0.35;
    s->renderer->setWeather(weather, environment);
    s->effects->setWeather(weather);
    if (s->content.cat) {
      const auto tuning = std::make_shared<const CatTuning>(*s->content.cat);
      Cat cat(tuning, std::make_shared<Mulberry32>(7));
      for (int i = 0; i < 20; ++i) cat.update(0.05);
      static const CatModel model = cat.model();
      s->renderer->setCat(&model);
      const CatTuning::Shadow& shadow = tuning->tuning.SHADOW;
      s->renderer->setCatShadow(render::CatShadowInput{model.ground, model.shadow.center, model.shadow.dir,
                                                       model.shadow.side, shadow.length, shadow.width, shadow.fade,
                                                       shadow.band, shadow.soft});
    }
    s->renderer->renderPicture();
    const std::vector<std::uint8_t> png = s->renderer->pixels();
    std::ofstream(std::string(NOOK_BINARY_DIR) + "/render_bench_room.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return s;
  }();
  return *built;
}

void frame(benchmark::State& state) {
  render::Renderer& renderer = *scene().renderer;
  for (auto _ : state) {
    renderer.renderPicture();
    render::finishDrawing();
  }
}
BENCHMARK(frame)->Unit(benchmark::kMillisecond);

// A frame while the view turns (a drag, a close-up): the camera differs from the last frame's,
// so the kept picture of the still parts is drawn again before the frame.
void turningFrame(benchmark::State& state) {
  render::Renderer& renderer = *scene().renderer;
  const render::CameraPose start = renderer.camera();
  int step = 0;
  for (auto _ : state) {
    render::CameraPose turned = start;
    turned.view = glm::rotate(glm::dmat4(1), glm::radians(0.2 * (step++ % 2)), glm::dvec3(0, 1, 0)) * start.view;
    renderer.setCamera(turned);
    renderer.renderPicture();
    render::finishDrawing();
  }
  renderer.setCamera(start);
}
BENCHMARK(turningFrame)->Unit(benchmark::kMillisecond);

void shadowRedraw(benchmark::State& state) {
  render::Renderer& renderer = *scene().renderer;
  for (auto _ : state) {
    renderer.redrawShadows();
    render::finishDrawing();
  }
}
BENCHMARK(shadowRedraw)->Unit(benchmark::kMillisecond);

// The sun's map alone, as when the clock moves the sun on a sunny day: the sun swings between two
// directions, so every step redraws its map.
void sunMoved(benchmark::State& state) {
  Scene& s = scene();
  render::Renderer& renderer = *s.renderer;
  const RoomDefinition& room = s.content.rooms.front().second;
  renderer.setEnv(environmentOf(room, "day"));
  SkyState sky;
  sky.sun.altitude = 40;
  int step = 0;
  for (auto _ : state) {
    sky.sun.dir = glm::normalize(glm::dvec3(0.3 + 0.01 * (step++ % 2), -0.64, 0.7));
    renderer.setSky(sky);
    render::finishDrawing();
  }
  renderer.setEnv(environmentOf(room, "night"));
}
BENCHMARK(sunMoved)->Unit(benchmark::kMillisecond);

// A lamp switched on a sunny day and the picture drawn: the lamp's light and the kept picture of
// the still parts change, the sun map does not. Puts the night scene back afterwards.
void lampSwitchedByDay(benchmark::State& state) {
  Scene& s = scene();
  render::Renderer& renderer = *s.renderer;
  const RoomDefinition& room = s.content.rooms.front().second;
  SkyState sky;
  sky.sun.altitude = 40;
  sky.sun.dir = glm::normalize(glm::dvec3(0.3, -0.64, 0.7));
  renderer.setSky(sky);
  // The draws of the switches alone: the count before them holds earlier benchmarks' and the
  // setting of this sky's.
  const int sunDrawsBefore = renderer.sunDrawCount();
  bool allOn = false;
  for (auto _ : state) {
    allOn = !allOn;
    renderer.setEnv(environmentOf(room, "day", allOn));
    renderer.renderPicture();
    render::finishDrawing();
  }
  state.counters["sunMapDraws"] = renderer.sunDrawCount() - sunDrawsBefore;
  renderer.setEnv(environmentOf(room, "night"));
}
BENCHMARK(lampSwitchedByDay)->Unit(benchmark::kMillisecond);

// The dearest redraw: a sunny day with every lamp on, so all three cube maps and the sun map are
// drawn. Puts the night scene back afterwards.
void shadowRedrawSunAndAllLamps(benchmark::State& state) {
  Scene& s = scene();
  render::Renderer& renderer = *s.renderer;
  const RoomDefinition& room = s.content.rooms.front().second;
  const render::RenderEnvironment day = environmentOf(room, "day", true);
  SkyState sky;
  sky.sun.altitude = 40;
  sky.sun.dir = glm::normalize(glm::dvec3(0.3, -0.64, 0.7));
  renderer.setSky(sky);
  renderer.setEnv(day);
  for (auto _ : state) {
    renderer.redrawShadows();
    render::finishDrawing();
  }
  renderer.setEnv(environmentOf(room, "night"));
}
BENCHMARK(shadowRedrawSunAndAllLamps)->Unit(benchmark::kMillisecond);

// Live frames at 60 per second: the cat's simulation steps, the wind sways the foliage, leaves
// fall, the clock and the lit windows tick, then the picture is drawn and finished. The frame
// time is the renderer's share of a frame loop's turn (no window to present to). Argument 1
// starts each frame from the kept G-buffer of the still parts, 0 draws every part every frame.
void liveFrames(benchmark::State& state) {
  Scene& s = scene();
  render::Renderer& renderer = *s.renderer;
  renderer.keepStillParts(state.range(0) != 0);
  if (!s.content.cat) {
    state.SkipWithError("the bundle has no cat");
    return;
  }
  const auto tuning = std::make_shared<const CatTuning>(*s.content.cat);
  Cat cat(tuning, std::make_shared<Mulberry32>(11));
  Mulberry32 random(5);
  const CatTuning::Shadow& shadow = tuning->tuning.SHADOW;
  constexpr double dt = 1.0 / 60;
  double seconds = 0;
  std::vector<double> frameMs;
  CatModel model;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    seconds += dt;
    cat.update(dt);
    model = cat.model();
    renderer.setCat(&model);
    renderer.setCatShadow(render::CatShadowInput{model.ground, model.shadow.center, model.shadow.dir, model.shadow.side,
                                                 shadow.length, shadow.width, shadow.fade, shadow.band, shadow.soft});
    renderer.setWind({2.5, 0, 1.2}, seconds);
    s.effects->setWind({2.5, 0, 1.2});
    s.effects->tick(dt, [&] { return random.next(); });
    renderer.showWeatherEffects(*s.effects);
    const int second = int(seconds);
    renderer.tickClock(LocalClockTime{21, 15 + second / 60, second % 60}, WindowUniforms{1275 + seconds / 60, 0.6});
    renderer.renderPicture();
    render::finishDrawing();
    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(frameMs.begin(), frameMs.end());
  state.counters["median_ms"] = frameMs[frameMs.size() / 2];
  state.counters["p95_ms"] = frameMs[frameMs.size() * 95 / 100];
  renderer.setWind({0, 0, 0}, 0);
  s.effects->setWind({0, 0, 0});
  s.effects->clear();
  renderer.showWeatherEffects(*s.effects);
  renderer.keepStillParts(true);
}
BENCHMARK(liveFrames)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
