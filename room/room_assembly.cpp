// The open room's pieces and the order in which one render asks them for their part: home
// state, floor shadow, season, sky, weather, wind, clocks, view, draw.
#include "room/room_assembly.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <random>
#include <stdexcept>
#include <variant>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "cat/cat.h"
#include "cat/random_source.h"
#include "content/bundle_loader.h"
#include "content/geometry.h"
#include "content/geometry_objects.h"
#include "core/axes.h"
#include "core/json.h"
#include "core/numbers.h"
#include "environment/lit_windows.h"
#include "environment/weather_effects.h"
#include "render/renderer.h"
#include "room/picture_rect.h"
#include "room/room_arguments.h"
#include "view/switch_turns.h"
#include "view/viewer.h"
#include "view/viewer_shadow.h"

namespace nook {

namespace {
// Keeps the map's order, and each id becomes a key holding its on state.
Json lampsJson(const OrderedMap<bool>& states) {
  Json out = Json::object();
  for (const auto& [id, on] : states) out[id] = on;
  return out;
}

Json envJson(const EnvSnapshot& env) {
  return Json{{"time", env.time},
              {"lights", lampsJson(env.lights)},
              {"switches", env.switches ? lampsJson(*env.switches) : Json()}};
}

Json weatherJson(const WeatherState& weather) {
  return Json{{"cover", weather.cover},
              {"clouds", weather.clouds},
              {"precip", weather.precip},
              {"intensity", weather.intensity},
              {"fog", weather.fog},
              {"temperature", weather.temperature},
              {"snowCover", weather.snowCover},
              {"wind", Json{{"speed", weather.wind.speed}, {"from", weather.wind.from}}}};
}

render::RenderEnvironment renderEnvironment(const EnvSnapshot& env) {
  // A snapshot without switches hands the renderer an empty map.
  return render::RenderEnvironment{env.time, env.lights, env.switches.value_or(OrderedMap<bool>{})};
}

// The clock faces show the device's local time.
LocalClockTime localClockTime(double instantMs) {
  // floor rounds toward the earlier second, also for instants before 1970; localtime_r then
  // applies the device's time zone.
  std::time_t seconds = static_cast<std::time_t>(std::floor(instantMs / 1000));
  std::tm local{};
  localtime_r(&seconds, &local);
  return LocalClockTime{local.tm_hour, local.tm_min, local.tm_sec};
}

// Null clears the override. A string must name one of the world's presets, and with no world any
// name throws. An object gives a partial override that takes only keys of the right JSON type and
// leaves the rest unset, so {"cover": 0.5, "fog": "thick"} sets only cover.
std::optional<WeatherOverride> weatherOverrideArg(const Json& value, const WorldDefinition* world) {
  if (value.is_null()) return std::nullopt;
  if (value.is_string()) {
    const WeatherPreset* preset = world ? findIn(world->weather.presets, value.get<std::string>()) : nullptr;
    if (!preset) throw std::runtime_error("weather " + value.get<std::string>() + " is not a preset");
    return overrideOf(*preset);
  }
  if (!value.is_object()) throw std::runtime_error("setWeather needs a preset name, a weather record or null");
  WeatherOverride out;
  auto number = [&](const char* key, std::optional<double>& field) {
    if (value.contains(key) && value[key].is_number()) field = value[key].get<double>();
  };
  auto text = [&](const char* key, std::optional<std::string>& field) {
    if (value.contains(key) && value[key].is_string()) field = value[key].get<std::string>();
  };
  number("cover", out.cover);
  text("clouds", out.clouds);
  text("precip", out.precip);
  number("intensity", out.intensity);
  number("fog", out.fog);
  number("snowCover", out.snowCover);
  number("windSpeed", out.windSpeed);
  number("windFrom", out.windFrom);
  return out;
}

// Declared ahead because SceneBridge refers to the room before it is defined.
struct AssembledRoom;

// What the viewer asks of the renderer and of the runtime, in canvas CSS pixels.
class SceneBridge final : public view::ViewerScene {
 public:
  // Only a reference is kept. The bridge is a member of the room it refers to, so the two live and
  // die together.
  explicit SceneBridge(AssembledRoom& room) : room_(room) {}
  std::optional<std::string> pick(glm::dvec2 point) override;
  double hitDistance(glm::dvec2 point) override;
  double boxDistance(glm::dvec2 point, const FocusArea& area) override;
  std::optional<glm::dvec3> pointAt(glm::dvec2 point) override;
  void emit(Json signal) override;
  void click(const std::string& id) override;
  void scheduleTapTimeout(double ms) override;
  void cancelTapTimeout() override;
  // The camera is built from the viewer's projection before every draw, so nothing is kept.
  void projectionChanged(const view::Projection&) override {}
  void drawNow() override;

 private:
  AssembledRoom& room_;
};

struct AssembledRoom {
  // scene receives *this while the room is still being built; the bridge only stores the
  // reference, so nothing unbuilt is read.
  explicit AssembledRoom(RoomAssemblyInputs inputs) : in(std::move(inputs)), scene(*this) {}

  RoomAssemblyInputs in;
  // Set by assembleRoom right after construction and never null after that.
  const RoomDefinition* room = nullptr;
  const WorldDefinition* world = nullptr;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<WeatherEffects> effects;  // leaves from the room's and the street's foliage, drops, drift
  std::unique_ptr<Environment> environment;
  // The falling leaves' and drops' random draws.
  std::mt19937_64 engine{std::random_device{}()};
  std::uniform_real_distribution<double> uniform{0.0, 1.0};
  SceneBridge scene;
  std::unique_ptr<view::Viewer> viewer;
  std::optional<view::ViewerShadowTracker> shadowTracker;
  std::vector<view::SwitchTurnState> turns;
  std::shared_ptr<const CatTuning> catTuning;
  std::unique_ptr<Cat> cat;
  // The writing place's pen and sheet, owned by the renderer, hidden until the viewer writes.
  render::SceneGroup* pen = nullptr;
  render::SceneGroup* sheet = nullptr;
  CanvasRect canvas;  // where the picture is shown, logical window pixels
  // False until the first successful fit. Until then ndc falls back to the renderer's size and
  // render draws only the renderer's own picture.
  bool canvasKnown = false;
  // 0 means no tap timer is pending.
  TimerId tapTimer = 0;
  // The inputs of the latest render. drawNow reuses them, and a wind change takes its wind clock
  // from them.
  RenderInputs last;
  bool home = true;
  bool disposed = false;

  double instant() const { return in.instant(); }
  void emit(Json signal) { in.bus->emit(std::move(signal)); }

  // Canvas pixels to device coordinates with y up: in a 400 × 200 canvas, (100, 50) becomes (-0.5,
  // 0.5).
  glm::dvec2 ndc(glm::dvec2 point) const {
    double width = canvasKnown ? canvas.width : renderer->size().x;
    double height = canvasKnown ? canvas.height : renderer->size().y;
    return {point.x / width * 2 - 1, 1 - point.y / height * 2};
  }

  void apply(const EnvironmentEvents& events) {
    for (const EnvironmentEvent& event : events) {
      // The events are handled in their order, and overload resolution picks the applyOne for each
      // alternative.
      std::visit([this](const auto& e) { applyOne(e); }, event);
    }
  }
  void applyOne(const SkyChanged& e) { renderer->setSky(e.sky); }
  // The renderer gets the lamps and switches, and the bus gets the same fields as an "env" signal.
  void applyOne(const EnvChanged& e) {
    renderer->setEnv(renderEnvironment(e.env));
    const Json fields = envJson(e.env);
    emit(Json{
        {"kind", "env"}, {"time", fields["time"]}, {"lights", fields["lights"]}, {"switches", fields["switches"]}});
  }
  void applyOne(const SeasonApplied& e) {
    // The season is lit with the environment's current lamps and switches.
    renderer->setSeason(e.season, renderEnvironment(environment->env()));
    effects->setSeason(e.season);
    emit(Json{{"kind", "season"}, {"name", e.name ? Json(*e.name) : Json()}});
  }
  void applyOne(const WeatherApplied& e) {
    renderer->setWeather(e.weather, renderEnvironment(environment->env()));
    effects->setWeather(e.weather);
    emit(Json{{"kind", "weather"}, {"precip", e.weather.precip}, {"clouds", e.weather.clouds}});
  }
  void applyOne(const WindChanged& e) {
    // Paired with the wind clock of the last render, so the sway continues from the time shown.
    renderer->setWind(e.vector, last.windClock);
    effects->setWind(e.vector);
  }
  void applyOne(const ClockTicked& e) {
    // The clock faces take local time, and the lit windows take the instant together with the
    // environment's location.
    renderer->tickClock(localClockTime(e.instant), windowUniforms(e.instant, environment->location()));
  }

  void turnSwitchObjects() {
    // Puts every switch's objects at their current angle, which the turns keep in degrees.
    for (const view::SwitchTurnState& turn : turns)
      renderer->turnObjects(turn.objects, turn.turn.pivot, turn.turn.axis, radians(turn.angle));
  }

  render::CameraPose camera() const {
    const view::ViewPose pose = viewer->framePose();
    const view::Projection& projection = viewer->projection();
    render::CameraPose camera;
    // Pose vectors are converted from content axes to render axes before lookAt, so the camera
    // matches the renderer's world. The frustum takes the viewer's projection bounds as they are.
    camera.position = contentToRender(view::cameraPosition(pose));
    const glm::dvec3 direction = contentToRender(view::viewDirection(pose.yaw, pose.pitch));
    const glm::dvec3 up = contentToRender(view::viewUp(pose.yaw, pose.pitch));
    camera.view = glm::lookAt(camera.position, camera.position + direction, up);
    camera.projection = glm::frustum(projection.left, projection.right, projection.bottom, projection.top,
                                     view::nearPlane, view::farPlane);
    return camera;
  }

  void setFloorShadow() {
    const std::optional<view::WalkArea>& area = viewer->walkArea();
    // A room without a walk area casts no floor shadow, so any earlier shadow is cleared.
    if (!area) {
      renderer->setPlayerShadow(std::nullopt);
      return;
    }
    view::ShadowInput input;
    input.eye = viewer->eye();
    input.velocity = viewer->walkVelocity();
    input.speed = area->walk.speed;
    input.floorY = area->walk.floor;
    input.yaw = viewer->framePose().yaw;
    const EnvSnapshot& env = environment->env();
    // Only the room's lamps that the environment reports as on cast shadows; a lamp missing from
    // the environment counts as off.
    for (const auto& [id, light] : room->lights) {
      const bool* on = findIn(env.lights, id);
      if (on && *on) input.litLamps.push_back(light.position);
    }
    // assembleRoom builds the tracker before any render, so it is always present here.
    const view::PlayerShadow shadow = shadowTracker->update(input);
    renderer->setPlayerShadow(
        render::PlayerShadowInput{shadow.centre, shadow.direction, shadow.side, shadow.length, shadow.width});
  }

  // The pen and the sheet where the writing animation has them this frame.
  void placeWritingProps() {
    const std::optional<view::WritingPose> pose = viewer->writingPose();
    // Props are built in content axes turned into render axes; yaw turns +x toward +z, about up.
    auto place = [](render::SceneGroup& prop, const glm::dvec3& at, double yaw) {
      // The prop is translated to `at` and then turned about its own origin; turning about -y is
      // what makes a positive yaw carry +x toward +z.
      const glm::dmat4 content = glm::rotate(glm::translate(glm::dmat4(1.0), at), yaw, glm::dvec3{0, -1, 0});
      prop.matrix = contentTransformToRender(content);
    };
    // The sheet shows whenever there is a writing pose, and the pen only when that pose also shows
    // it.
    sheet->visible = pose.has_value();
    pen->visible = pose && pose->penShown;
    if (!pose) return;
    place(*sheet, pose->sheet, pose->sheetYaw);
    place(*pen, pose->pen, pose->penYaw);
  }

  // The cat's body and its contact shadow, or neither.
  void setCat(bool shown) {
    // With no cat, or a frame that hides it, both the body and the contact shadow are cleared, so
    // neither lingers.
    if (!cat || !shown) {
      renderer->setCat(nullptr);
      renderer->setCatShadow(std::nullopt);
      return;
    }
    const CatModel model = cat->model();
    renderer->setCat(&model);
    // The shadow's placement comes from the model, and its size and softness from the tuning.
    const CatTuning::Shadow& tuning = catTuning->tuning.SHADOW;
    renderer->setCatShadow(render::CatShadowInput{model.ground, model.shadow.center, model.shadow.dir,
                                                  model.shadow.side, tuning.length, tuning.width, tuning.fade,
                                                  tuning.band, tuning.soft});
  }

  // Turns the logical canvas into GL pixels by the surface's pixel-to-logical ratio, which is 1
  // when the logical size is 0, and flips y because GL counts rows from the bottom. With ratio 2,
  // top 10, height 100 and a surface 600 pixels tall: top 20, height 200, y = 600 − 20 − 200 =
  // 380.
  render::Viewport viewport() const {
    const platform::Size logical = in.surface->logicalSize();
    const platform::Size pixels = in.surface->pixelSize();
    const double ratioX = logical.width > 0 ? double(pixels.width) / logical.width : 1;
    const double ratioY = logical.height > 0 ? double(pixels.height) / logical.height : 1;
    const int left = static_cast<int>(roundHalfUp(canvas.left * ratioX));
    const int width = static_cast<int>(roundHalfUp(canvas.width * ratioX));
    const int height = static_cast<int>(roundHalfUp(canvas.height * ratioY));
    const int top = static_cast<int>(roundHalfUp(canvas.top * ratioY));
    return render::Viewport{left, pixels.height - top - height, width, height};
  }

  void render(const RenderInputs& inputs) {
    // After dispose the renderer is gone, so nothing is drawn.
    if (disposed) return;
    // Stored first, so drawNow and later wind changes see this frame's inputs.
    last = inputs;
    std::optional<double> clock;
    if (inputs.clockOverridden) clock = inputs.shownInstantMs;
    // The clock is handed to the environment only when it differs from what the environment holds,
    // so an override that stays the same sends no events each frame.
    if (clock != environment->state().clock) apply(environment->setClock(clock, inputs.instantMs));

    home = viewer->atHome();
    setFloorShadow();
    placeWritingProps();
    // Runs after the clock is set, so its events reach the renderer and the bus before the camera
    // is placed and the frame drawn.
    apply(environment->update(inputs.instantMs));
    renderer->setCamera(camera());
    if (cat) cat->setCameraPoint(view::cameraPosition(viewer->framePose()));
    setCat(inputs.showCat);
    // A fitted, non-empty canvas draws into the screen's framebuffer at the viewport; otherwise,
    // as before the first fit, only the renderer's own picture is rendered.
    if (canvasKnown && canvas.width > 0 && canvas.height > 0) {
      if (in.screen) {
        // Also outside the frame loop: a draw on demand may come right after a resize.
        const platform::Size size = in.surface->pixelSize();
        // The screen record learns the surface's current pixel size and whether the surface keeps
        // the last frame.
        in.screen->look(in.surface->keepsLastFrame(), size.width, size.height);
      }
      renderer->render(in.surface->screenFramebuffer(), viewport(), in.screen);
    } else {
      renderer->renderPicture();
    }
  }

  // A draw outside the frame loop (a zoom, an optics change, a lamp): the last frame's inputs
  // at the current instant.
  void drawNow() {
    RenderInputs inputs = last;
    inputs.instantMs = instant();
    // With an override at noon, the shown instant stays at noon while instantMs moves to now.
    if (!inputs.clockOverridden) inputs.shownInstantMs = inputs.instantMs;
    render(inputs);
  }

  std::optional<CanvasRect> fit(const CanvasRect& container) {
    // A failed fit leaves the canvas and canvasKnown as they were.
    std::optional<render::RenderFit> fitted = renderer->fit(container.width, container.height);
    if (!fitted) return std::nullopt;
    canvas = pictureRect(container, fitted->shownWidth, fitted->shownHeight);
    canvasKnown = true;
    // The viewer gets both the render size and the shown size of the picture.
    viewer->setRenderSize({fitted->width, fitted->height}, {fitted->shownWidth, fitted->shownHeight});
    // The new shape's camera at once: a point asked for or a tap picked before the next frame
    // must already see the room as that frame will show it.
    renderer->setCamera(camera());
    return canvas;
  }

  // Pointer positions reach the viewer measured from the picture's corner; presses and wheel
  // turns beside the picture (below it in a tall window) are not the room's.
  void input(const platform::Event& event) {
    // Every pointer input is stamped with the event loop's time.
    const double now = in.loop->now();
    if (const auto* pointer = std::get_if<platform::PointerEvent>(&event)) {
      const ScreenPoint window{pointer->x, pointer->y};
      view::PointerInput p{pictureOffset(window, canvas), pointer->id, pointer->kind == platform::PointerKind::touch,
                           now};
      switch (pointer->phase) {
        case platform::PointerPhase::down:
          // Only a press on the picture starts a gesture. Moves, releases and cancels pass on
          // wherever they are, so a drag that leaves the picture still ends.
          if (pictureLocal(window, canvas)) viewer->pointerDown(p);
          break;
        case platform::PointerPhase::move: viewer->pointerMove(p); break;
        case platform::PointerPhase::up: viewer->pointerUp(p); break;
        case platform::PointerPhase::cancel: viewer->pointerCancel(p); break;
      }
    } else if (const auto* wheel = std::get_if<platform::WheelEvent>(&event)) {
      if (pictureLocal(ScreenPoint{wheel->x, wheel->y}, canvas)) viewer->wheel(wheel->delta);
    } else if (std::holds_alternative<platform::KeyEvent>(event)) {
      // Every key reaches the viewer the same way, without its content.
      viewer->key();
    }
  }

  // Replaces any earlier cat; the new one shares the tuning.
  void newCat(std::shared_ptr<RandomSource> random) { cat = std::make_unique<Cat>(catTuning, std::move(random)); }

  void describe(Json& state) const {
    // Angles go into the state record in degrees.
    state["yaw"] = degrees(viewer->yaw());
    state["yawTarget"] = degrees(viewer->yawTarget());
    state["pitch"] = degrees(viewer->pitch());
    state["pitchTarget"] = degrees(viewer->pitchTarget());
    state["maxPitch"] = degrees(viewer->maxPitch());
    // The viewer's eye is a 2-vector whose y holds content z.
    state["eye"] = Json{{"x", viewer->eye().x}, {"z", viewer->eye().y}};
    state["screen"] = Json{{"width", renderer->size().x}, {"height", renderer->size().y}};
    state["focal"] = viewer->focal();
    state["env"] = envJson(environment->env());
    const std::optional<std::string> season = environment->season(instant());
    state["season"] = season ? Json(*season) : Json();
    state["wind"] = Json{{"speed", environment->wind().speed}, {"from", environment->wind().from}};
    state["weather"] = weatherJson(environment->weather());
    // Null in a room without a cat.
    state["cat"] = cat ? cat->snapshot() : Json();
  }

  void dispose() {
    // A second call returns at once.
    if (disposed) return;
    disposed = true;
    // The tap timer is cleared so it no longer fires; then the cat, the viewer and the renderer
    // are released in that order.
    in.loop->clearTimeout(tapTimer);
    tapTimer = 0;
    cat.reset();
    viewer.reset();
    renderer.reset();
  }
};

std::optional<std::string> SceneBridge::pick(glm::dvec2 point) {
  // Canvas pixels go to device coordinates before picking, and only the hit's name is returned.
  const glm::dvec2 p = room_.ndc(point);
  std::optional<render::ScreenHit> hit = room_.renderer->pick(p.x, p.y);
  if (!hit) return std::nullopt;
  return hit->name;
}

double SceneBridge::hitDistance(glm::dvec2 point) {
  const glm::dvec2 p = room_.ndc(point);
  // No hit counts as infinitely far, so any real hit compares nearer.
  return room_.renderer->hitDistance(p.x, p.y).value_or(std::numeric_limits<double>::infinity());
}

double SceneBridge::boxDistance(glm::dvec2 point, const FocusArea& area) {
  const glm::dvec2 p = room_.ndc(point);
  return room_.renderer->boxDistance(p.x, p.y, area.min, area.max).value_or(std::numeric_limits<double>::infinity());
}

std::optional<glm::dvec3> SceneBridge::pointAt(glm::dvec2 point) {
  const glm::dvec2 p = room_.ndc(point);
  std::optional<glm::dvec2> hit = room_.renderer->pointAt(p.x, p.y);
  if (!hit) return std::nullopt;
  // The renderer answers a floor point as x and z. Its height is the walk area's floor, or 0 when
  // there is no viewer or no walk area.
  const double floor = room_.viewer && room_.viewer->walkArea() ? room_.viewer->walkArea()->walk.floor : 0;
  return glm::dvec3{hit->x, floor, hit->y};
}

void SceneBridge::emit(Json signal) { room_.emit(std::move(signal)); }

void SceneBridge::click(const std::string& id) {
  // Forwarded only when the inputs carry a click callback.
  if (room_.in.onClick) room_.in.onClick(id);
}

void SceneBridge::scheduleTapTimeout(double ms) {
  // At most one tap timer is pending: a new schedule clears the old one. The callback zeroes
  // tapTimer and reaches the viewer only while the room is not disposed.
  room_.in.loop->clearTimeout(room_.tapTimer);
  room_.tapTimer = room_.in.loop->setTimeout(ms, [room = &room_] {
    room->tapTimer = 0;
    if (!room->disposed) room->viewer->tapTimeout();
  });
}

void SceneBridge::cancelTapTimeout() {
  room_.in.loop->clearTimeout(room_.tapTimer);
  room_.tapTimer = 0;
}

void SceneBridge::drawNow() { room_.drawNow(); }

// An empty cat room means the start room.
std::string catRoomOf(const GameDefinition& game) { return game.catRoom.empty() ? game.startRoom : game.catRoom; }

// Registers named operations that take JSON arguments. The cat operations are added only when the
// room has a cat at this moment.
void addOperations(const std::shared_ptr<AssembledRoom>& shared, RoomParts& parts) {
  auto& ops = parts.operations;
  // Every operation keeps the room alive while it runs.
  auto op = [&ops, shared](const char* name, std::function<Json(AssembledRoom&, const Json&)> body) {
    ops[name] = [shared, body = std::move(body)](const Json& args) { return body(*shared, args); };
  };

  op("focus", [](AssembledRoom& a, const Json& args) {
    a.viewer->focus(textArg(args, 0, "focus"));
    return Json();
  });
  op("unfocus", [](AssembledRoom& a, const Json&) {
    a.viewer->unfocus();
    return Json();
  });
  op("focused", [](AssembledRoom& a, const Json&) {
    std::optional<std::string> id = a.viewer->focused();
    return id ? Json(*id) : Json();
  });
  op("look", [](AssembledRoom& a, const Json& args) {
    a.viewer->look(numberArg(args, 0, "look"), numberArg(args, 1, "look"));
    return Json();
  });
  // A record that is not an object leaves every setting at its default. fov is taken only when it
  // is a number, and the other settings fall back to their defaults through value.
  op("setOptics", [](AssembledRoom& a, const Json& args) {
    const Json& record = arg(args, 0);
    view::ViewSettings settings;
    if (record.is_object()) {
      if (record.contains("fov") && record["fov"].is_number()) settings.fov = record["fov"].get<double>();
      settings.turn = record.value("turn", settings.turn);
      settings.smooth = record.value("smooth", settings.smooth);
      settings.centred = record.value("centred", settings.centred);
    }
    a.viewer->setOptics(settings);
    return Json();
  });
  op("walkTo", [](AssembledRoom& a, const Json& args) {
    // Walking and looking draw nothing here; the viewer's own steps carry the change into the next
    // frames.
    a.viewer->walkTo({numberArg(args, 0, "walkTo"), numberArg(args, 1, "walkTo")});
    return Json();
  });
  op("walkHome", [](AssembledRoom& a, const Json&) {
    a.viewer->walkHome();
    return Json();
  });
  op("resetPlace", [](AssembledRoom& a, const Json&) {
    a.viewer->resetPlace();
    return Json();
  });
  op("setEye", [](AssembledRoom& a, const Json& args) {
    a.viewer->setEye({numberArg(args, 0, "setEye"), numberArg(args, 1, "setEye")});
    // Moving the eye jumps at once, so it draws straight away.
    a.drawNow();
    return Json();
  });
  op("setLight", [](AssembledRoom& a, const Json& args) {
    a.apply(a.environment->setLight(textArg(args, 0, "setLight"), flagArg(args, 1, "setLight"), a.instant()));
    a.drawNow();
    return Json();
  });
  op("setSwitch", [](AssembledRoom& a, const Json& args) {
    const std::string id = textArg(args, 0, "setSwitch");
    const bool on = flagArg(args, 1, "setSwitch");
    // The turn is aimed first, for the switch steps to swing toward. The environment records the
    // new state straight away, and the objects reach it over the following frames.
    view::aimSwitch(a.turns, id, on);
    a.apply(a.environment->setSwitch(id, on, a.instant()));
    a.drawNow();
    return Json();
  });
  op("setSeason", [](AssembledRoom& a, const Json& args) {
    const Json& name = arg(args, 0);
    std::optional<std::string> pin;
    // A null name unpins the season; any other value must be text.
    if (!name.is_null()) pin = textArg(args, 0, "setSeason");
    a.apply(a.environment->setSeason(pin, a.instant()));
    a.drawNow();
    return Json();
  });
  op("setWeather", [](AssembledRoom& a, const Json& args) {
    a.apply(a.environment->setWeather(weatherOverrideArg(arg(args, 0), a.world), a.instant()));
    a.drawNow();
    return Json();
  });
  op("setWind", [](AssembledRoom& a, const Json& args) {
    a.apply(a.environment->setWind(numberArg(args, 0, "setWind"), numberArg(args, 1, "setWind"), a.instant()));
    a.drawNow();
    return Json();
  });
  // Rooms without a cat get none of the operations below.
  if (!shared->cat) return;
  op("request", [](AssembledRoom& a, const Json& args) {
    a.cat->request(textArg(args, 0, "request"));
    return Json();
  });
  op("placeCat", [](AssembledRoom& a, const Json& args) {
    a.cat->place(textArg(args, 0, "placeCat"), textArg(args, 1, "placeCat"));
    a.drawNow();
    return Json();
  });
  op("resetCat", [](AssembledRoom& a, const Json& args) {
    const Json& seed = arg(args, 0);
    // A seed that is not a number counts as 0. The new cat draws from a seeded Mulberry32 source
    // in place of the UniformRandom made at assembly.
    a.newCat(std::make_shared<Mulberry32>(seedFromNumber(seed.is_number() ? seed.get<double>() : 0)));
    a.drawNow();
    return Json();
  });
  op("cat", [](AssembledRoom& a, const Json&) { return a.cat->snapshot(); });
}

}  // namespace

// The lamps and switches as the room's content defines them, in the content's order. An unknown
// room gives an empty snapshot, and switches stays none when the room defines none.
EnvSnapshot roomDefinedEnvironment(const LoadedContent& content, const std::string& roomId) {
  EnvSnapshot env;
  const RoomDefinition* room = findIn(content.rooms, roomId);
  if (!room) return env;
  for (const auto& [id, light] : room->lights) env.lights.emplace_back(id, light.on);
  if (!room->switches.empty()) {
    OrderedMap<bool> switches;
    for (const auto& [id, definition] : room->switches) switches.emplace_back(id, definition.on);
    env.switches = std::move(switches);
  }
  return env;
}

RoomParts assembleRoom(RoomAssemblyInputs inputs) {
  const LoadedContent& content = *inputs.content;
  const RoomDefinition* room = findIn(content.rooms, inputs.roomId);
  // An unknown room throws before anything is built.
  if (!room) throw std::runtime_error("room " + inputs.roomId + " is missing");

  // Shared, so every part and operation below works on the one room and keeps it alive.
  auto a = std::make_shared<AssembledRoom>(std::move(inputs));
  a->room = room;
  a->world = content.world ? &*content.world : nullptr;
  const Resolution& design = content.game.resolution;
  // The renderer is built at the game's design resolution and is given the world's objects for the
  // street when there is a world.
  a->renderer = std::make_unique<render::Renderer>(design.width, design.height, *room, content.palette,
                                                   content.textures, a->world ? &a->world->objects : nullptr);
  a->effects = std::make_unique<WeatherEffects>(roomLeafEmitters(*room, a->world ? &a->world->objects : nullptr));
  // A cat exists only when the game enables one, the cat tuning is loaded and this is the cat
  // room.
  if (content.game.cat && content.cat && a->in.roomId == catRoomOf(content.game)) {
    // The aliasing constructor shares ownership of the whole content while pointing at its cat
    // tuning, so the tuning lives as long as that content is held.
    a->catTuning = std::shared_ptr<const CatTuning>(a->in.content, &*content.cat);
    a->newCat(std::make_shared<UniformRandom>());
  }
  a->viewer = std::make_unique<view::Viewer>(*room, a->scene, glm::dvec2{design.width, design.height});
  a->pen = &a->renderer->addProp(writingProp("writing-pen"));
  a->sheet = &a->renderer->addProp(writingProp("writing-sheet"));
  // The writing props stay hidden until the viewer has a writing pose.
  a->pen->visible = a->sheet->visible = false;
  // The shadow tracker starts at the viewer's eye.
  a->shadowTracker.emplace(a->viewer->eye());
  // The switch turns start from the initial switch states, or from none when no switches are
  // given.
  a->turns = view::initialSwitchTurns(*room, a->in.initial.switches.value_or(OrderedMap<bool>{}));
  // The switch objects are posed at their starting angles before the first frame.
  a->turnSwitchObjects();
  a->environment = std::make_unique<Environment>(a->world, room->facing, a->in.initial);
  const double now = a->instant();
  // At first the real and shown instants are both now, the wind clock is 0, the cat is shown and
  // no clock is overridden.
  a->last = RenderInputs{now, now, 0, true};
  // Applying the start's events gives the renderer, the effects and the bus the environment's
  // opening state.
  a->apply(a->environment->start(now));

  RoomParts parts;
  parts.advanceLeaves = [a](double dt) {
    // Each random draw of the effects comes from the room's engine, uniform in [0, 1).
    a->effects->tick(dt, [&a = *a] { return a.uniform(a.engine); });
    a->renderer->showWeatherEffects(*a->effects);
  };
  parts.clearLeaves = [a] {
    // Clearing also shows the emptied effects, so no leaf stays on screen.
    a->effects->clear();
    a->renderer->showWeatherEffects(*a->effects);
  };
  parts.advanceWriting = [a](double dt) { a->viewer->stepWriting(dt); };
  parts.advanceCloseUp = [a](double dt) { a->viewer->stepFocus(dt); };
  parts.advanceSwitches = [a](double dt) {
    if (a->turns.empty()) return;
    std::vector<double> before;
    // Angles are recorded before the step, so only switches that moved are turned again in the
    // renderer.
    for (const view::SwitchTurnState& turn : a->turns) before.push_back(turn.angle);
    std::vector<const view::SwitchTurnState*> finished = view::stepSwitchTurns(a->turns, dt);
    for (std::size_t i = 0; i < a->turns.size(); ++i) {
      const view::SwitchTurnState& turn = a->turns[i];
      if (turn.angle != before[i])
        a->renderer->turnObjects(turn.objects, turn.turn.pivot, turn.turn.axis, radians(turn.angle));
    }
    // Shadows follow a switch once it has come to rest, not on every step of the swing.
    if (!finished.empty()) a->renderer->redrawShadows();
    for (const view::SwitchTurnState* turn : finished) {
      // Each finished turn sends "turned", open only when the environment has that switch on.
      const bool* on = a->environment->env().switches ? findIn(*a->environment->env().switches, turn->id) : nullptr;
      a->emit(Json{{"kind", "turned"}, {"id", turn->id}, {"open", on && *on}});
    }
  };
  parts.advanceView = [a](double dt) { a->viewer->stepSmoothing(dt); };
  parts.advanceViewer = [a](double dt) { a->viewer->stepMotion(dt); };
  // A room without a cat leaves updateCat unset.
  if (a->cat) {
    parts.updateCat = [a](double dt) { return a->cat->update(dt); };
  }
  parts.render = [a](const RenderInputs& inputs) { a->render(inputs); };
  parts.locate = [a](const std::string& id) -> std::optional<DevicePoint> {
    std::optional<render::ScreenPoint> point = a->renderer->locate(id);
    if (!point) return std::nullopt;
    return DevicePoint{point->x, point->y};
  };
  parts.readPixels = [a] {
    // The renderer answers its picture as a PNG file; the runtime wants the pixels themselves.
    const std::vector<std::uint8_t> png = a->renderer->pixels();
    // The label "picture" names the image in decoding errors.
    TextureImage image = decodePng(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), "picture");
    return RgbaImage{image.width, image.height, std::move(image.rgba)};
  };
  parts.showPictureAgain = [a](std::span<const render::Viewport> areas) {
    // False after dispose or before the first fit, when there is no viewport to show into.
    return !a->disposed && a->canvasKnown &&
           a->renderer->showAgain(a->in.surface->screenFramebuffer(), a->viewport(), areas);
  };
  parts.input = [a](const platform::Event& event) { a->input(event); };
  parts.fit = [a](const CanvasRect& container) { return a->fit(container); };
  parts.describe = [a](Json& state) { a->describe(state); };
  parts.report = [a](double realMs) {
    RoomReport report{a->environment->weather(), a->environment->stage(), a->environment->calendar(realMs),
                      std::nullopt};
    // The cat's state is added only in a room with a cat.
    if (a->cat) report.cat = a->cat->state();
    return report;
  };
  // Home as of the last render.
  parts.atHome = [a] { return a->home; };
  addOperations(a, parts);
  // Running it again does nothing, because the room guards against a second dispose.
  parts.dispose = [a] { a->dispose(); };
  return parts;
}

}  // namespace nook
