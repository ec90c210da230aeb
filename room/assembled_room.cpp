// Building the room from its pieces, the order in which one frame asks them for their part
// (home state, floor shadow, season, sky, weather, wind, clocks, view, draw) and what the room
// reports of itself.
#include "room/assembled_room.h"

#include <variant>

#include "cat/random_source.h"
#include "cat/walkable.h"
#include "core/numbers.h"
#include "room/picture_rect.h"
#include "room/room_signals.h"

namespace nook {

namespace {
// An empty cat room means the cat lives in the start room.
std::string catRoomOf(const GameDefinition& game) { return game.catRoom.empty() ? game.startRoom : game.catRoom; }
}  // namespace

AssembledRoom::AssembledRoom(RoomOrder order, const RoomDefinition& room, RoomServices services)
    : order_(std::move(order)), room_(room), services_(std::move(services)), bridge_(*this) {
  const LoadedContent& content = *order_.content;
  // Points into content owned through order_.content, which the room holds for its whole life.
  world_ = content.world ? &*content.world : nullptr;
  scene_ = std::make_unique<RoomScene>(content, room_);
  effects_ = std::make_unique<WeatherEffects>(roomLeafEmitters(room_, world_ ? &world_->objects : nullptr));
  // A cat is made only when the game turns it on, the content has cat tuning and this is the cat's
  // room.
  if (content.game.cat && content.cat && order_.roomId == catRoomOf(content.game)) {
    // The aliasing shared_ptr shares ownership of the whole loaded content while pointing at its
    // cat tuning, so the tuning lives as long as any cat holding it.
    catTuning_ = std::shared_ptr<const CatTuning>(order_.content, &*content.cat);
    newCat(std::make_shared<UniformRandom>());
  }
  const Resolution& design = content.game.resolution;
  viewer_ = std::make_unique<view::Viewer>(room_, bridge_, glm::dvec2{design.width, design.height});
  // Seeded with the viewer's starting eye, so the viewer must be built first.
  shadowTracker_.emplace(viewer_->eye());
  // An initial snapshot in the order wins; otherwise the room's own defined environment is used.
  const EnvSnapshot initial = order_.initial.value_or(roomDefinedEnvironment(content, order_.roomId));
  turns_ = view::initialSwitchTurns(room_, initial.switches.value_or(OrderedMap<bool>{}));
  // The scene shows every switch at its starting angle before any frame runs.
  for (const view::SwitchTurnState& turn : turns_) scene_->turnSwitch(turn);
  environment_ = std::make_unique<Environment>(world_, room_.facing, initial);
  const double now = instant();
  // last_ must be filled before start, because apply passes last_.windClock to the scene.
  last_ = RenderInputs{now, now, 0, true};
  apply(environment_->start(now));
}

AssembledRoom::~AssembledRoom() { dispose(); }

void AssembledRoom::newCat(std::shared_ptr<RandomSource> random) {
  cat_ = std::make_unique<Cat>(catTuning_, std::move(random));
}

void AssembledRoom::apply(const EnvironmentEvents& events) {
  // For each event the effects update first, then the scene, then any signal goes out on the bus.
  for (const EnvironmentEvent& event : events) {
    feedEffects(event);
    scene_->apply(event, *environment_, last_.windClock);
    if (std::optional<Signal> signal = environmentSignal(event)) services_.bus.emit(std::move(*signal));
  }
}

// The falling leaves, the drops and the cloud drift follow the season, the weather and the wind
// in force.
void AssembledRoom::feedEffects(const EnvironmentEvent& event) {
  if (const auto* season = std::get_if<SeasonApplied>(&event)) {
    effects_->setSeason(season->season);
  } else if (const auto* weather = std::get_if<WeatherApplied>(&event)) {
    effects_->setWeather(weather->weather);
  } else if (const auto* wind = std::get_if<WindChanged>(&event)) {
    effects_->setWind(wind->vector);
  }
}

// [SECTION] The frame's pieces

void AssembledRoom::stepLeaves(double dt) {
  // Any randomness the tick needs comes from the room's own engine and uniform distribution.
  effects_->tick(dt, [this] { return uniform_(engine_); });
  scene_->showWeatherEffects(*effects_);
}

void AssembledRoom::clearLeaves() {
  effects_->clear();
  scene_->showWeatherEffects(*effects_);
}

void AssembledRoom::stepWriting(double dt) { viewer_->stepWriting(dt); }

void AssembledRoom::stepCloseUp(double dt) { viewer_->stepFocus(dt); }

void AssembledRoom::stepSwitches(double dt) {
  if (turns_.empty()) return;
  // Angles are recorded before the step so only switches whose angle actually moved are re-turned
  // in the scene.
  std::vector<double> before;
  for (const view::SwitchTurnState& turn : turns_) before.push_back(turn.angle);
  std::vector<const view::SwitchTurnState*> finished = view::stepSwitchTurns(turns_, dt);
  for (std::size_t i = 0; i < turns_.size(); ++i)
    if (turns_[i].angle != before[i]) scene_->turnSwitch(turns_[i]);
  // Shadows are redrawn once per step, however many turns ended in it.
  if (!finished.empty()) scene_->redrawShadows();
  const std::optional<OrderedMap<bool>>& switches = environment_->env().switches;
  for (const view::SwitchTurnState* turn : finished) {
    // A switch with no recorded state, or no switch map at all, is reported as off.
    const bool* on = switches ? findIn(*switches, turn->id) : nullptr;
    services_.bus.emit(switchTurnedSignal(turn->id, on && *on));
  }
}

void AssembledRoom::stepView(double dt) { viewer_->stepSmoothing(dt); }

void AssembledRoom::stepViewer(double dt) { viewer_->stepMotion(dt); }

CatEvents AssembledRoom::updateCat(double dt) { return cat_ ? cat_->update(dt) : CatEvents{}; }

void AssembledRoom::setFloorShadow() {
  const std::optional<view::WalkArea>& area = viewer_->walkArea();
  // Without a walk area, or when the viewer casts no floor shadow, the player's shadow is switched
  // off.
  if (!area || !viewer_->castsFloorShadow()) {
    scene_->setPlayerShadow(std::nullopt);
    return;
  }
  view::ShadowInput input;
  input.eye = viewer_->eye();
  input.velocity = viewer_->walkVelocity();
  input.speed = area->walk.speed;
  input.floorY = area->walk.floor;
  input.yaw = viewer_->framePose().yaw;
  const EnvSnapshot& env = environment_->env();
  // Only lights the environment records as on feed the shadow; a light missing from env.lights
  // counts as off.
  for (const auto& [id, light] : room_.lights) {
    const bool* on = findIn(env.lights, id);
    if (on && *on) input.litLamps.push_back(light.position);
  }
  scene_->setPlayerShadow(shadowTracker_->update(input));
}

void AssembledRoom::render(const RenderInputs& inputs) {
  if (disposed_) return;
  last_ = inputs;
  std::optional<double> clock;
  // Without an override the clock is nullopt, the live time; setClock runs only when this differs
  // from the environment's current clock.
  if (inputs.clockOverridden) clock = inputs.shownInstantMs;
  if (clock != environment_->state().clock) apply(environment_->setClock(clock, inputs.instantMs));

  home_ = viewer_->atHome();
  // The floor shadow and the writing props are placed before the environment update, and the
  // camera is set after it.
  setFloorShadow();
  scene_->placeWritingProps(viewer_->writingPose());
  apply(environment_->update(inputs.instantMs));
  scene_->setCamera(viewer_->framePose(), viewer_->projection());
  if (cat_) cat_->setCameraPoint(view::cameraPosition(viewer_->framePose()));
  const MotionSample drawn{viewer_->framePose(), viewer_->projection().focal, inputs.instantMs};
  // There is no previous sample on the first frame, so that frame never counts as moving fast.
  movingFast_ = lastDrawn_ && movesFast(*lastDrawn_, drawn, cat_ ? cat_->snapshot().step : std::nullopt);
  lastDrawn_ = drawn;
  if (cat_ && inputs.showCat) {
    const CatModel model = cat_->model();
    scene_->setCat(&model, catTuning_->tuning.SHADOW);
  } else {
    scene_->setCat(nullptr, {});
  }
  // With no picture rect or a zero-size one the scene draws off screen instead.
  if (picture_ && picture_->width > 0 && picture_->height > 0) {
    scene_->draw(services_.surface, services_.screen, *picture_);
  } else {
    scene_->drawOffScreen();
  }
}

void AssembledRoom::drawNow() {
  // While draws are held a request to draw is dropped, not queued.
  if (drawsHeld_) return;
  RenderInputs inputs = last_;
  inputs.instantMs = instant();
  // An overridden clock keeps its shown instant; otherwise the shown instant follows the real one.
  if (!inputs.clockOverridden) inputs.shownInstantMs = inputs.instantMs;
  render(inputs);
}

std::optional<DevicePoint> AssembledRoom::locate(const std::string& objectId) { return scene_->locate(objectId); }

RgbaImage AssembledRoom::readPixels() { return scene_->pixels(); }

bool AssembledRoom::showPictureAgain(std::span<const render::Viewport> areas) {
  // Returns false once disposed or before any picture has been fitted.
  return !disposed_ && picture_ && scene_->showAgain(services_.surface, *picture_, areas);
}

std::optional<CanvasRect> AssembledRoom::fit(const CanvasRect& container) {
  // When the scene cannot fit the container, picture_ and the viewer keep their previous values.
  std::optional<PictureFit> fitted = scene_->fit(container.width, container.height);
  if (!fitted) return std::nullopt;
  picture_ = pictureRect(container, fitted->shown.x, fitted->shown.y);
  viewer_->setRenderSize(fitted->size, fitted->shown);
  // The new shape's camera at once: a point asked for or a tap picked before the next frame
  // must already see the room as that frame will show it.
  scene_->setCamera(viewer_->framePose(), viewer_->projection());
  return picture_;
}

// Pointer positions reach the viewer measured from the picture's corner; presses and wheel
// turns beside the picture (below it in a tall window) are not the room's.
void AssembledRoom::input(const platform::Event& event) {
  // Before the first fit the picture is an empty default rect, so no press or wheel counts as
  // inside it.
  const CanvasRect picture = picture_.value_or(CanvasRect{});
  const double now = services_.loop.now();
  if (const auto* pointer = std::get_if<platform::PointerEvent>(&event)) {
    const WindowPoint window{pointer->x, pointer->y};
    view::PointerInput p{pictureOffset(window, picture), pointer->id, pointer->kind == platform::PointerKind::touch,
                         now};
    switch (pointer->phase) {
      case platform::PointerPhase::down:
        // Only presses must start inside the picture; moves, releases and cancels always reach the
        // viewer, so a drag begun inside can end outside.
        if (pictureLocal(window, picture)) viewer_->pointerDown(p);
        break;
      case platform::PointerPhase::move: viewer_->pointerMove(p); break;
      case platform::PointerPhase::up: viewer_->pointerUp(p); break;
      case platform::PointerPhase::cancel: viewer_->pointerCancel(p); break;
    }
  } else if (const auto* wheel = std::get_if<platform::WheelEvent>(&event)) {
    if (pictureLocal(WindowPoint{wheel->x, wheel->y}, picture)) viewer_->wheel(wheel->delta);
  } else if (std::holds_alternative<platform::KeyEvent>(event)) {
    // Every key event reaches the viewer alike; the event's contents are not passed on.
    viewer_->key();
  }
}

// The pieces stay until the room is destroyed: a click handled inside the viewer may close
// the room it came from, and the viewer's call must be able to return.
void AssembledRoom::dispose() {
  // Safe to call twice: the destructor calls it again after any earlier dispose.
  if (disposed_) return;
  disposed_ = true;
  // Cancelling the pending tap timeout keeps a delayed tap from reaching a disposed room.
  bridge_.cancelTapTimeout();
}

// [SECTION] Read-outs

RoomReport AssembledRoom::report(double realMs) const {
  RoomReport report;
  report.env = environment_->env();
  // Season and calendar are worked out for the realMs passed in, not for the last frame's instant.
  report.season = environment_->season(realMs);
  report.weather = environment_->weather();
  report.calendar = environment_->calendar(realMs);
  if (cat_) {
    report.cat = cat_->state();
    // The cat's spot is found from its state and the places in its tuning.
    report.catSpot = catSpot(cat_->state(), catTuning_->places);
  }
  report.view = ViewReadout{viewer_->yaw(),      viewer_->yawTarget(), viewer_->pitch(), viewer_->pitchTarget(),
                            viewer_->maxPitch(), viewer_->eye(),       viewer_->focal()};
  // The picture size is the scene's current size.
  report.picture = scene_->size();
  return report;
}

}  // namespace nook
