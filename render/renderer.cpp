// Creation and the environment-driven state of the renderer: lamp slots, scene groups, shadow
// resources, colour table, and the cached updates (environment, season, weather, sky).
#include "render/renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/axes.h"
#include "core/numbers.h"
#include "environment/stage_lighting.h"
#include "environment/weather_effects.h"
#include "render/shader_sources.h"
#include "render/weather_particles.h"

namespace nook::render {

namespace {

float indexOr(const Palette& palette, std::string_view name, float fallback) {
  const auto index = palette.indexOf(name);
  return index ? float(*index) : fallback;
}

bool lampOn(const RenderEnvironment& environment, std::string_view lightId) {
  const bool* on = findIn(environment.lights, lightId);
  return on && *on;
}

}  // namespace

Renderer::Renderer(int designWidth, int designHeight, const RoomDefinition& room, const Palette& palette,
                   const TextureMap& textures, const std::vector<ObjectDefinition>* worldObjects)
    : designWidth_(designWidth),
      designHeight_(designHeight),
      width_(designWidth),
      height_(designHeight),
      room_(room),
      palette_(palette),
      textures_(textures),
      stage_(palette.defaultTime) {
  // Lamp slots and the shared values, with the shade box and the fixed paint indices.
  setLampSlots(shared_, room, palette.lighting);
  setShade(shared_, room.shade);
  shared_.litWindow = indexOr(palette, "litWindow", -1);
  shared_.glassIndex = indexOr(palette, "glass", 0);

  // Shadow resources, then the room and the world.
  shadows_ = std::make_unique<ShadowMaps>();
  buildGroups(worldObjects);

  // Programs: surfaces, the two depth materials of the shadow maps, the locate mask.
  surfaceProgram_ =
      linkProgram({shaders::surface_vert}, {shaders::lighting, shaders::surface_paint, shaders::surface_frag});
  blobProgram_ = linkProgram({shaders::surface_vert}, {shaders::lighting, shaders::surface_paint, shaders::blob_frag});
  lampDepthProgram_ = linkProgram({shaders::shadow_vert}, {shaders::lamp_depth_frag});
  sunDepthProgram_ = linkProgram({shaders::shadow_vert}, {shaders::sun_depth_frag});
  maskProgram_ = linkProgram({shaders::surface_vert}, {shaders::surface_paint, shaders::mask_frag});
  surfaceUniforms_ = std::make_unique<UniformCache>(surfaceProgram_.id());
  blobUniforms_ = std::make_unique<UniformCache>(blobProgram_.id());
  lampDepthUniforms_ = std::make_unique<UniformCache>(lampDepthProgram_.id());
  sunDepthUniforms_ = std::make_unique<UniformCache>(sunDepthProgram_.id());
  maskUniforms_ = std::make_unique<UniformCache>(maskProgram_.id());

  // The G-buffer, the colour table of the default stage and the palette pass.
  gbuffer_ = makeColourTarget(width_, height_);
  still_ = makeColourTarget(width_, height_);
  picture_ = makeColourTarget(width_, height_);
  colourTable_ = buildColourTable(palette, palette.defaultTime, {}, 1);
  palettePass_.setColourTable(colourTable_);
  palettePass_.settings.edge = float(palette.lighting.edge);
  palettePass_.settings.soft = 1;
  palettePass_.settings.deep = indexOr(palette, "gap", 0);
  palettePass_.settings.fog = 0;
  palettePass_.settings.deepBelow = float(normalDeepShadow);
  palettePass_.settings.fogIndex = indexOr(palette, "fog", 0);

  mask_ = makeColourTarget(width_, height_);
  skyDome_ = std::make_unique<SkyDome>();
  skyPaints_ = skyPaints(palette);
  particles_ = std::make_unique<WeatherParticles>(palette);
  cat_ = std::make_unique<CatMeshes>(palette);
  checkGl("renderer creation");
}

Renderer::~Renderer() = default;

void Renderer::buildGroups(const std::vector<ObjectDefinition>* worldObjects) {
  groups_.push_back(std::make_unique<SceneGroup>(BuiltObjects(room_.objects, palette_, textures_), true));
  roomGroup_ = groups_.back().get();
  if (worldObjects) {
    groups_.push_back(std::make_unique<SceneGroup>(BuiltObjects(*worldObjects, palette_, textures_), false));
    worldGroup_ = groups_.back().get();
    worldGroup_->matrix = contentTransformToRender(worldToRoom(room_.facing, room_.origin));
  }
}

void Renderer::setEnv(const RenderEnvironment& environment) {
  bool anyLampOn = false;
  std::vector<std::string> tokens{environment.stage};
  for (int slot = 0; slot < lampSlots; ++slot) {
    const bool inRoom = std::size_t(slot) < room_.lights.size();
    const bool on = inRoom && lampOn(environment, room_.lights[std::size_t(slot)].first);
    shared_.lampOn[slot] = on ? 1.0f : 0.0f;
    anyLampOn = anyLampOn || on;
    if (inRoom) tokens.push_back("light-" + room_.lights[std::size_t(slot)].first + (on ? "-on" : "-off"));
  }
  for (const auto& [id, on] : environment.switches) tokens.push_back("switch-" + id + (on ? "-on" : "-off"));

  const bool dark = darkNight(environment.stage, anyLampOn);
  ColourOverrides overrides = seasonColours_;
  for (const auto& [name, hex] : weatherColours_) overrides[name] = hex;
  colourTable_ = buildColourTable(palette_, environment.stage, overrides, dark ? darkNightTintScale : 1.0);
  palettePass_.setColourTable(colourTable_);
  palettePass_.settings.deepBelow = float(dark ? darkNightDeepShadow : normalDeepShadow);
  const TimeRecord& record = palette_.time(environment.stage);
  shared_.ambient = float(ambientLevel(record.ambient, environment.stage, anyLampOn, weather_ ? weather_->cover : 0));
  stage_ = environment.stage;

  for (const auto& group : groups_) group->objects.applyTokens(tokens);
  ++environmentChanges_;
  drawLampShadows();
  sunUpdate();
}

void Renderer::setSeason(const SeasonDefinition* season, const RenderEnvironment& environment) {
  seasonColours_.clear();
  if (season)
    for (const auto& [name, hex] : season->colors) seasonColours_[name] = hex;
  falling_ = season ? season->falling : 0;
  const double density = season ? season->density : 1;
  roomGroup_->objects.setDensity(density);
  if (worldGroup_) worldGroup_->objects.setDensity(density);
  setEnv(environment);
}

void Renderer::setWeather(const WeatherState& weather, const RenderEnvironment& environment) {
  weather_ = weather;
  palettePass_.settings.fog = float(weather.fog);
  const WeatherColourKey key = weatherColourKey(weather);
  if (key == weatherKey_) return;
  weatherKey_ = key;
  weatherColours_.clear();
  for (auto& [name, hex] : weatherColours(key, palette_)) weatherColours_[name] = std::move(hex);
  setEnv(environment);
}

void Renderer::setSky(const SkyState& sky) {
  const bool moved = !sunDirection_ || glm::distance(sky.sun.dir, *sunDirection_) > sunMoveThreshold;
  sky_ = sky;
  if (moved) sunUpdate();
}

void Renderer::sunUpdate() {
  if (!sky_) return;
  sunDirection_ = sky_->sun.dir;
  const glm::dvec3 direction = glm::normalize(contentToRender(sky_->sun.dir));
  shared_.sunDir = glm::vec3(direction);
  const TimeRecord& record = palette_.time(stage_);
  shared_.sunPower = float(weather_ ? sunPower(record.sunPower, sky_->sun.altitude, weather_->clouds, weather_->cover)
                                    : sunPower(record.sunPower, sky_->sun.altitude, "cumulus", 0));
  shared_.sunMatrix = sunViewProjection(direction);
  // The map is read only while the sun gives light; the next update with light draws it.
  if (shared_.sunPower <= 0) return;
  glUseProgram(sunDepthProgram_.id());
  shared_.sunMatrix = shadows_->drawSun(direction, [&](const glm::mat4& viewProjection) {
    sunDepthUniforms_->set("uViewProjection", viewProjection);
    drawParts(*sunDepthUniforms_, RenderLayer::sun, false, viewProjection, {}, {});
  });
  ++sunDraws_;
}

void Renderer::drawLampShadows() {
  std::array<bool, lampSlots> slots{};
  bool any = false;
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    slots[slot] = lampMapDue_[slot] && shared_.lampOn[slot] > 0.5f;
    any = any || slots[slot];
  }
  if (!any) return;
  glUseProgram(lampDepthProgram_.id());
  lampDepthUniforms_->set("uLampFar", float(lampShadowFar));
  shadows_->drawLamps(
      shared_.lamps, slots, [&](int slot) { lampDepthUniforms_->set("uLampPosition", shared_.lamps[slot]); },
      [&](const glm::mat4& viewProjection) {
        lampDepthUniforms_->set("uViewProjection", viewProjection);
        drawParts(*lampDepthUniforms_, RenderLayer::lamp, false, viewProjection, {}, {});
      });
  for (std::size_t slot = 0; slot < slots.size(); ++slot) lampMapDue_[slot] = lampMapDue_[slot] && !slots[slot];
  ++lampShadowDraws_;
}

void Renderer::redrawShadows() {
  lampMapDue_ = {true, true, true};
  drawLampShadows();
  sunUpdate();
}

void Renderer::setWind(const glm::dvec3& wind, double seconds) {
  wind_ = wind;
  shared_.wind = glm::vec3(contentToRender(wind));
  shared_.flutter =
      glm::vec3(std::fmod(7 * seconds, tau), std::fmod(5.3 * seconds, tau), std::fmod(6.1 * seconds, tau));
  shared_.gust = float(std::fmod(1.3 * seconds, tau));
}

void Renderer::tickClock(const LocalClockTime& localTime, const WindowUniforms& windows) {
  for (const auto& group : groups_) group->objects.tickClock(localTime);
  shared_.windowClock = float(windows.clock);
  shared_.windowShare = float(windows.share);
}

void Renderer::setPlayerShadow(const std::optional<PlayerShadowInput>& shadow) {
  shared_.playerBlob = playerBlob(shadow);
}

void Renderer::setCatShadow(const std::optional<CatShadowInput>& shadow) {
  shared_.catBlob = shadow ? catBlob(*shadow) : ContactBlob{};
  if (shadow) palettePass_.settings.soft = float(shadow->soft);
}

void Renderer::setCat(const CatModel* model) { cat_->pose(model); }

void Renderer::showWeatherEffects(const WeatherEffects& effects) {
  particles_->update(effects, wind_);
  drift_ = effects.drift();
}

std::size_t Renderer::particleCount() const { return particles_->count(); }

SkyUniforms Renderer::skyInputs() const {
  if (!sky_) {
    SkyUniforms hidden;
    hidden.paints = skyPaints_;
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
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  gbuffer_ = makeColourTarget(width_, height_);
  still_ = makeColourTarget(width_, height_);
  picture_ = makeColourTarget(width_, height_);
  mask_ = makeColourTarget(width_, height_);
}

std::optional<RenderFit> Renderer::fit(double containerWidth, double containerHeight) {
  const auto fitted = fitRenderSize(containerWidth, containerHeight, designWidth_, designHeight_);
  if (fitted) resize(fitted->width, fitted->height);
  return fitted;
}

SceneGroup& Renderer::addProp(const ObjectDefinition& object) {
  groups_.push_back(std::make_unique<SceneGroup>(BuiltObjects({object}, palette_, textures_), false));
  return *groups_.back();
}

void Renderer::turnObjects(const std::vector<std::string>& ids, const glm::dvec3& pivot, const glm::dvec3& axis,
                           double angle) {
  roomGroup_->objects.turnObjects(ids, pivot, axis, angle);
}

double Renderer::maxPitch() const { return room_.camera.look ? radians(room_.camera.look->maxPitch) : 0; }

}  // namespace nook::render
