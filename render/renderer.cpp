// Creation and the environment-driven state of the renderer: lamp slots, scene groups, shadow
// resources, colour table, and the cached updates (environment, season, weather, sky).
#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "core/assert.h"
#include "core/axes.h"
#include "core/numbers.h"
#include "environment/stage_lighting.h"
#include "environment/weather_effects.h"
#include "render/renderer_gpu.h"
#include "render/shader_sources.h"
#include "render/weather_particles.h"

namespace nook::render {

namespace {

// The palette index of the name as a float for the shaders, or the fallback when the palette lacks
// that name.
float indexOr(const Palette& palette, std::string_view name, float fallback) {
  const auto index = palette.indexOf(name);
  return index ? float(*index) : fallback;
}

// A light missing from the environment counts as off.
bool lampOn(const RenderEnvironment& environment, std::string_view lightId) {
  const bool* on = findIn(environment.lights, lightId);
  return on && *on;
}

}  // namespace

// The targets start at the design size, and the stage, colour table and palette settings at the
// palette's default time with no season or weather, until fit and setEnv change them.
Renderer::Renderer(int designWidth, int designHeight, const RoomDefinition& room, const Palette& palette,
                   const TextureMap& textures, const std::vector<ObjectDefinition>* worldObjects)
    : designWidth_(designWidth),
      designHeight_(designHeight),
      width_(designWidth),
      height_(designHeight),
      room_(room),
      palette_(palette),
      textures_(textures),
      gpu_(std::make_unique<RendererGpu>()),
      stage_(palette.defaultTime) {
  // Lamp slots and the shared values, with the shade box and the fixed paint indices.
  setLampSlots(shared_, room, palette.lighting);
  setShade(shared_, room.shade);
  // -1 when the palette has no lit-window paint; glass falls back to 0.
  shared_.litWindow = indexOr(palette, "litWindow", -1);
  shared_.glassIndex = indexOr(palette, "glass", 0);

  // Shadow resources, then the room and the world.
  buildGroups(worldObjects);

  // Programs: surfaces and the contact blob.
  gpu_->surfaceProgram =
      linkProgram({shaders::surface_vert}, {shaders::lighting, shaders::surface_paint, shaders::surface_frag});
  gpu_->blobProgram =
      linkProgram({shaders::surface_vert}, {shaders::lighting, shaders::surface_paint, shaders::blob_frag});
  gpu_->surfaceUniforms = std::make_unique<UniformCache>(gpu_->surfaceProgram.id());
  gpu_->blobUniforms = std::make_unique<UniformCache>(gpu_->blobProgram.id());

  // The G-buffer, the colour table of the default stage and the palette pass.
  gpu_->gbuffer = makeColourTarget(width_, height_);
  gpu_->kept = std::make_unique<KeptStill>(width_, height_);
  gpu_->picture = makeColourTarget(width_, height_);
  colourTable_ = buildColourTable(palette, palette.defaultTime, {}, 1);
  gpu_->palettePass.setColourTable(colourTable_);
  gpu_->palettePass.settings.edge = float(palette.lighting.edge);
  gpu_->palettePass.settings.soft = 1;
  gpu_->palettePass.settings.deep = indexOr(palette, "gap", 0);
  gpu_->palettePass.settings.fog = 0;
  gpu_->palettePass.settings.deepBelow = float(normalDeepShadow);
  gpu_->palettePass.settings.fogIndex = indexOr(palette, "fog", 0);

  gpu_->locating = std::make_unique<LocatePass>(width_, height_);
  gpu_->skyDome = std::make_unique<SkyDome>();
  skyPaints_ = skyPaints(palette);
  gpu_->particles = std::make_unique<WeatherParticles>(palette);
  gpu_->cat = std::make_unique<CatMeshes>(palette);
  checkGl("renderer creation");
}

Renderer::~Renderer() = default;

void Renderer::buildGroups(const std::vector<ObjectDefinition>* worldObjects) {
  // The room group is always first and is the only one built with true; the world group follows
  // it, and props come after.
  gpu_->groups.push_back(std::make_unique<SceneGroup>(BuiltObjects(room_.objects, palette_, textures_), true));
  gpu_->roomGroup = gpu_->groups.back().get();
  if (worldObjects) {
    gpu_->groups.push_back(std::make_unique<SceneGroup>(BuiltObjects(*worldObjects, palette_, textures_), false));
    gpu_->worldGroup = gpu_->groups.back().get();
    // The world's placement in the room is set once here, in render axes.
    gpu_->worldGroup->matrix = contentTransformToRender(worldToRoom(room_.facing, room_.origin));
  }
}

void Renderer::setEnv(const RenderEnvironment& environment) {
  bool anyLampOn = false;
  // Tokens for paint variants: the stage name, one per room light that has a lamp slot, and one
  // per listed switch, such as "light-desk-on".
  std::vector<std::string> tokens{environment.stage};
  for (int slot = 0; slot < lampSlots; ++slot) {
    // Slots beyond the room's lights stay off; room lights past lampSlots get no slot and no
    // token, and never count as lit.
    const bool inRoom = std::size_t(slot) < room_.lights.size();
    const bool on = inRoom && lampOn(environment, room_.lights[std::size_t(slot)].first);
    shared_.lampOn[slot] = on ? 1.0f : 0.0f;
    anyLampOn = anyLampOn || on;
    if (inRoom) tokens.push_back("light-" + room_.lights[std::size_t(slot)].first + (on ? "-on" : "-off"));
  }
  for (const auto& [id, on] : environment.switches) tokens.push_back("switch-" + id + (on ? "-on" : "-off"));

  // A dark night, judged from the stage and the slotted lamps, tints the colour table and uses the
  // dark deep-shadow level.
  const bool dark = darkNight(environment.stage, anyLampOn);
  ColourOverrides weather;
  // Weather colours apply only once setWeather has set a key, and use the current stage's time.
  if (weatherKey_)
    for (auto& [name, hex] : weatherColours(*weatherKey_, palette_, palette_.time(environment.stage)))
      weather[name] = std::move(hex);
  colourTable_ =
      buildColourTable(palette_, environment.stage, seasonColours_, dark ? darkNightTintScale : 1.0, weather);
  gpu_->palettePass.setColourTable(colourTable_);
  gpu_->palettePass.settings.deepBelow = float(dark ? darkNightDeepShadow : normalDeepShadow);
  const TimeRecord& record = palette_.time(environment.stage);
  // Before any weather the cover counts as 0.
  shared_.ambient = float(ambientLevel(record.ambient, environment.stage, anyLampOn, weather_ ? weather_->cover : 0));
  stage_ = environment.stage;

  // Every group, props included, gets these tokens.
  for (const auto& group : gpu_->groups) group->objects.applyTokens(tokens);
  ++environmentChanges_;
  // The lamp maps are drawn after the lamp flags above are set; the sun update comes last because
  // it reads stage_ for the sun power.
  drawLampShadows();
  sunUpdate();
}

void Renderer::setSeason(const SeasonDefinition* season, const RenderEnvironment& environment) {
  // Season colours are replaced, not merged; no season clears them and sets falling to 0 and
  // density to 1.
  seasonColours_.clear();
  if (season)
    for (const auto& [name, hex] : season->colors) seasonColours_[name] = hex;
  falling_ = season ? season->falling : 0;
  const double density = season ? season->density : 1;
  gpu_->roomGroup->objects.setDensity(density);
  if (gpu_->worldGroup) gpu_->worldGroup->objects.setDensity(density);
  setEnv(environment);
}

void Renderer::setWeather(const WeatherState& weather, const RenderEnvironment& environment) {
  weather_ = weather;
  // Fog and the stored weather change on every call, even when the key is unchanged.
  gpu_->palettePass.settings.fog = float(weather.fog);
  const WeatherColourKey key = weatherColourKey(weather);
  // An unchanged key skips setEnv, so the ambient level, which reads the cover, stays as it was
  // until the next environment change.
  if (key == weatherKey_) return;
  weatherKey_ = key;
  setEnv(environment);
}

void Renderer::setSky(const SkyState& sky) {
  // The distance is measured from the last sun update's direction, not the last call's, so slow
  // drift adds up until it passes sunMoveThreshold; the first sky always updates.
  const bool moved = !sunDirection_ || glm::distance(sky.sun.dir, *sunDirection_) > sunMoveThreshold;
  sky_ = sky;
  if (moved) sunUpdate();
}

void Renderer::sunUpdate() {
  // Without a sky state nothing is drawn; the next setSky runs this again.
  if (!sky_) return;
  sunDirection_ = sky_->sun.dir;
  const glm::dvec3 direction = glm::normalize(contentToRender(sky_->sun.dir));
  shared_.sunDir = glm::vec3(direction);
  const TimeRecord& record = palette_.time(stage_);
  // Before any weather the power is reckoned with cumulus clouds and no cover.
  shared_.sunPower = float(weather_ ? sunPower(record.sunPower, sky_->sun.altitude, weather_->clouds, weather_->cover)
                                    : sunPower(record.sunPower, sky_->sun.altitude, "cumulus", 0));
  shared_.sunMatrix = sunViewProjection(direction);
  // The map is read only while the sun gives light; the next update with light draws it.
  if (shared_.sunPower <= 0) return;
  // A lamp, the stage or the weather changes the light but not the map: drawn again along the
  // same direction over casters in the same places, it would hold the same depths.
  std::vector<glm::dmat4> casters = sunCasterPlaces();
  // An unmoved sun over casters that are unmoved and listed the same way skips the redraw and
  // keeps the existing map.
  if (sunMap_ && sunMap_->direction == direction && sunMap_->casters == casters) return;
  // drawSun draws through drawCasters, and its returned matrix replaces the one set above.
  shared_.sunMatrix = gpu_->shadows.drawSun(direction, std::bind_front(&Renderer::drawCasters, this));
  sunMap_ = SunMapDrawn{direction, std::move(casters)};
}

// Hidden groups are left out, so showing, hiding or moving a prop changes the list and lets the
// sun map be drawn again.
std::vector<glm::dmat4> Renderer::sunCasterPlaces() const {
  std::vector<glm::dmat4> places;
  for (const auto& group : gpu_->groups) {
    if (!group->visible) continue;
    for (std::size_t i = 0; i < group->objects.parts().size(); ++i)
      if (group->onLayer(i, RenderLayer::sun)) places.push_back(group->model(i));
  }
  return places;
}

void Renderer::drawCasters(UniformCache& program, RenderLayer layer, const glm::mat4& viewProjection) {
  // Paint is off and there is no filter or per-part step, so every part on the layer that can show
  // is drawn.
  drawParts(program, layer, false, viewProjection, {}, {});
}

void Renderer::drawLampShadows() { gpu_->shadows.drawLamps(shared_, std::bind_front(&Renderer::drawCasters, this)); }

int Renderer::shadowDrawCount() const { return gpu_->shadows.lampDraws(); }

int Renderer::sunDrawCount() const { return gpu_->shadows.sunDraws(); }

void Renderer::redrawShadows() {
  // The lamp maps are made due so drawLampShadows draws them again, and clearing sunMap_ skips the
  // unchanged-caster check; without a sky or sun power the sun map is still not drawn.
  gpu_->shadows.lampsDue();
  sunMap_.reset();
  drawLampShadows();
  sunUpdate();
}

void Renderer::setWind(const glm::dvec3& wind, double seconds) {
  wind_ = wind;
  shared_.wind = glm::vec3(contentToRender(wind));
  // Phases at 7, 5.3 and 6.1 radians per second, and a gust at 1.3, are wrapped by fmod in double
  // so the float values stay small after long running.
  shared_.flutter =
      glm::vec3(std::fmod(7 * seconds, tau), std::fmod(5.3 * seconds, tau), std::fmod(6.1 * seconds, tau));
  shared_.gust = float(std::fmod(1.3 * seconds, tau));
}

void Renderer::tickClock(const LocalClockTime& localTime, const WindowUniforms& windows) {
  for (const auto& group : gpu_->groups) group->objects.tickClock(localTime);
  shared_.windowClock = float(windows.clock);
  shared_.windowShare = float(windows.share);
}

void Renderer::setPlayerShadow(const std::optional<PlayerShadowInput>& shadow) {
  shared_.playerBlob = playerBlob(shadow);
}

void Renderer::setCatShadow(const std::optional<CatShadowInput>& shadow) {
  // Softness changes only when there is a shadow; with none, the blob is cleared and the last
  // softness stays.
  shared_.catBlob = shadow ? catBlob(*shadow) : ContactBlob{};
  if (shadow) gpu_->palettePass.settings.soft = float(shadow->soft);
}

void Renderer::setCat(const CatModel* model) { gpu_->cat->pose(model); }

void Renderer::showWeatherEffects(const WeatherEffects& effects) {
  // Rain leans with the wind of the last setWind, so calling setWind first makes it lean with the
  // current wind.
  gpu_->particles->update(effects, wind_);
  drift_ = effects.drift();
}

std::size_t Renderer::particleCount() const { return gpu_->particles->count(); }

SkyUniforms Renderer::skyInputs() const {
  if (!sky_) {
    SkyUniforms hidden;
    hidden.paints = skyPaints_;
    // Both point straight down, along -y.
    hidden.sunDir = hidden.moonDir = glm::dvec3(0, -1, 0);
    return hidden;
  }
  return skyUniforms(*sky_, palette_.time(stage_).stars, weather_.value_or(defaultWeather()), drift_, skyPaints_);
}

void Renderer::setCamera(const CameraPose& camera) {
  camera_ = camera;
  shared_.cameraPosition = glm::vec3(camera.position);
}

void Renderer::resize(int width, int height) {
  // Sizes are clamped to at least one pixel; an unchanged size keeps the existing targets.
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  gpu_->gbuffer = makeColourTarget(width_, height_);
  gpu_->kept->resize(width_, height_);
  gpu_->picture = makeColourTarget(width_, height_);
  gpu_->locating->resize(width_, height_);
}

std::optional<RenderFit> Renderer::fit(double containerWidth, double containerHeight) {
  const auto fitted = fitRenderSize(containerWidth, containerHeight, designWidth_, designHeight_);
  // Only a fit with area resizes; otherwise the size stays as it is.
  if (fitted) resize(fitted->width, fitted->height);
  return fitted;
}

PropId Renderer::addProp(const ObjectDefinition& object) {
  gpu_->groups.push_back(std::make_unique<SceneGroup>(BuiltObjects({object}, palette_, textures_), false));
  // The id is the group's index, which stays valid because groups are only ever appended.
  return PropId{gpu_->groups.size() - 1};
}

void Renderer::placeProp(PropId prop, const std::optional<glm::dmat4>& matrix) {
  // Only prop groups may be placed, never the room group or the world group.
  NOOK_ASSERT(prop.group < gpu_->groups.size() && gpu_->groups[prop.group].get() != gpu_->roomGroup &&
                  gpu_->groups[prop.group].get() != gpu_->worldGroup,
              "placeProp takes a prop made by addProp");
  SceneGroup& group = *gpu_->groups[prop.group];
  // None hides the group and keeps its last matrix.
  group.visible = matrix.has_value();
  if (matrix) group.matrix = *matrix;
}

const PaletteSettings& Renderer::paletteSettings() const { return gpu_->palettePass.settings; }

void Renderer::turnObjects(const std::vector<std::string>& ids, const glm::dvec3& pivot, const glm::dvec3& axis,
                           double angle) {
  gpu_->roomGroup->objects.turnObjects(ids, pivot, axis, angle);
}

// Without a look setting the pitch is 0; otherwise the room's value goes through radians.
double Renderer::maxPitch() const { return room_.camera.look ? radians(room_.camera.look->maxPitch) : 0; }

}  // namespace nook::render
