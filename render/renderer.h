// The room's renderer: builds the room and the street into its scene, keeps the shared
// lighting values, the shadow maps and the colour table, and draws each frame as a small
// picture (the G-buffer of palette index, light, contact blob and fog depth, then the palette
// pass) that it shows enlarged with hard pixels in the rectangle its owner gives.
//
// Everything here needs the GL 3.3 core context current that was current at creation. Work
// that depends on the environment (colour table, shadow maps, light levels) is redone only in
// setEnv, setSeason, setWeather, setSky and redrawShadows, never per frame.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "cat/cat_model.h"
#include "content/geometry_objects.h"
#include "content/room_definition.h"
#include "content/world_definition.h"
#include "environment/astronomy.h"
#include "environment/cloud_drift.h"
#include "environment/lit_windows.h"
#include "environment/sky_shading.h"
#include "environment/weather_colours.h"
#include "environment/weather_state.h"
#include "render/colour_table.h"
#include "render/frustum.h"
#include "render/palette_settings.h"
#include "render/render_size.h"
#include "render/screen_record.h"
#include "render/shared_uniforms.h"

namespace nook {
class WeatherEffects;
}

namespace nook::render {

struct RendererGpu;
struct SceneGroup;
struct StillInputs;
class UniformCache;
enum class RenderLayer;

inline constexpr double viewNear = 1;
inline constexpr double viewFar = 9000;
// pointAt ignores hits beyond half the sky dome's radius.
inline constexpr double pointReach = 4000;

// What the renderer needs of the environment: the time stage and the lamp and switch states.
struct RenderEnvironment {
  std::string stage = "night";
  OrderedMap<bool> lights;    // light id -> on; a light not listed is off
  OrderedMap<bool> switches;  // switch id -> on; only listed switches give tokens
};

// The view camera in render axes (Part of the view controls sets it every frame).
struct CameraPose {
  glm::dmat4 view{1.0};
  glm::dmat4 projection{1.0};
  glm::dvec3 position{0};
};

struct ScreenHit {
  std::string name;  // the object id
  double distance = 0;
};

// Normalised device coordinates: x from -1 (left) to 1 (right), y from -1 (bottom) to 1 (top).
struct DevicePoint {
  double x = 0;
  double y = 0;
};

// A prop added to the scene, for placing it later.
struct PropId {
  std::size_t group = 0;
};

class Renderer {
 public:
  // The room, palette, textures and world objects must outlive the renderer. `worldObjects`
  // may be null (no world). Throws the builder's errors ("colour X is not in the palette",
  // "texture X is missing") and GL failures.
  Renderer(int designWidth, int designHeight, const RoomDefinition& room, const Palette& palette,
           const TextureMap& textures, const std::vector<ObjectDefinition>* worldObjects);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Environment change: colour table, deep-shadow level, ambient, lamp flags, paint variants,
  // the first lamp shadow maps, then the sun update, which draws the sun map again only when
  // the sun or a caster has moved since it was drawn.
  void setEnv(const RenderEnvironment& environment);
  // The sun update runs only when the sun moved by more than 0.002 since the last one.
  void setSky(const SkyState& sky);
  // Season colours, falling-leaf rate and foliage density (none: no colours, 0, 1); then setEnv.
  void setSeason(const SeasonDefinition* season, const RenderEnvironment& environment);
  // Fog follows every call; the colour table only a new weather colour key.
  void setWeather(const WeatherState& weather, const RenderEnvironment& environment);
  // The wind vector in room axes (content, y down) and the animation time in seconds.
  void setWind(const glm::dvec3& wind, double seconds);
  // Clock hands for the device's local time; lit windows from the window clock and share.
  void tickClock(const LocalClockTime& localTime, const WindowUniforms& windows);
  void setPlayerShadow(const std::optional<PlayerShadowInput>& shadow);
  // The cat's contact shadow for the next frames (none: no cat or no tuning).
  void setCatShadow(const std::optional<CatShadowInput>& shadow);
  // Poses the cat's body for the next frames from its model (copied); null hides the cat.
  void setCat(const CatModel* model);
  // The weather outside as the next frames draw it: the drops and leaves where they are now
  // (rain leaning with the last wind) and the cloud drift. Its owner hands it over after every
  // step or clearing.
  void showWeatherEffects(const WeatherEffects& effects);
  // What the sky dome is drawn with at the next frame: the stored sky, the stage's stars, the
  // weather's cover and clouds and the cloud drift. Before any sky state the sun and the
  // moon stay below the horizon.
  SkyUniforms skyInputs() const;
  void setCamera(const CameraPose& camera);
  const CameraPose& camera() const { return camera_; }

  // Draws one frame and shows it enlarged (nearest sampling) in `viewport` of `targetFramebuffer`
  // (a framebuffer name, 0 for the window's own).
  // With a record of the screen, only what changed since the picture last shown there (and what
  // the record says was drawn over) is enlarged again; the record then says the screen is known.
  void render(unsigned targetFramebuffer, const Viewport& viewport, ScreenRecord* screen = nullptr);
  // Draws the picture only (G-buffer and palette pass), for pixels() without a screen. The
  // screen then no longer shows this picture: the next render there shows it whole.
  void renderPicture();
  // Shows the picture last shown in `viewport` of `targetFramebuffer` again in `areas` (GL
  // pixels), under paint that is to be replaced. False when that picture is no longer at hand
  // (none shown there since, or drawn again without being shown) and `areas` are not empty.
  bool showAgain(unsigned targetFramebuffer, const Viewport& viewport, std::span<const Viewport> areas);

  // The render size; resize recreates the G-buffer, the picture and the mask target.
  void resize(int width, int height);
  glm::ivec2 size() const { return {width_, height_}; }
  glm::ivec2 designSize() const { return {designWidth_, designHeight_}; }
  // Fits the render size to a container of logical pixels; none when it has no area.
  std::optional<RenderFit> fit(double containerWidth, double containerHeight);

  std::optional<ScreenHit> pick(double x, double y) const;
  std::optional<double> hitDistance(double x, double y) const;
  // The box's corners are in room axes (content, y down).
  std::optional<double> boxDistance(double x, double y, const glm::dvec3& min, const glm::dvec3& max) const;
  // The (x, z) in room axes of the nearest hit nearer than 4000.
  std::optional<glm::dvec2> pointAt(double x, double y) const;
  // Where the object shows most centrally on screen, or none when it covers no pixel.
  std::optional<DevicePoint> locate(std::string_view objectId);

  // A prop (not clickable, hidden from screen queries), shown where `placeProp` puts it.
  PropId addProp(const ObjectDefinition& object);
  // Shows the prop under `matrix` (render axes) from the next frame on, or hides it (none).
  void placeProp(PropId prop, const std::optional<glm::dmat4>& matrix);
  // Turns the room's objects with these ids (content axes, radians).
  void turnObjects(const std::vector<std::string>& ids, const glm::dvec3& pivot, const glm::dvec3& axis, double angle);
  // Draws the lamp shadow maps again (a lamp that is off gets its map when it comes on) and
  // runs the sun update, drawing the sun map again whatever moved.
  void redrawShadows();
  // The room's highest upward pitch in radians, 0 without `look`.
  double maxPitch() const;

  // The picture of the last frame as a PNG file.
  std::vector<std::uint8_t> pixels() const;
  // The G-buffer of the last frame, RGBA8, the top row first (for tests and tools).
  std::vector<std::uint8_t> gbufferTexels() const;

  const SharedUniforms& shared() const { return shared_; }
  const PaletteSettings& paletteSettings() const;
  const ColourTable& colourTable() const { return colourTable_; }
  double fallingRate() const { return falling_; }
  // Drops and leaves drawn at the next frame.
  std::size_t particleCount() const;
  int shadowDrawCount() const;
  int sunDrawCount() const;
  // The parts that stay still between frames are drawn once into a kept G-buffer that each
  // frame starts from (on by default); off, every part is drawn every frame. Both give the
  // same picture.
  void keepStillParts(bool on) { keepStill_ = on; }
  // How often the kept G-buffer of the still parts was drawn.
  int stillDrawCount() const;

 private:
  void buildGroups(const std::vector<ObjectDefinition>* worldObjects);
  // Draws the due cube maps of the lamps that are on.
  void drawLampShadows();
  // Draws every part of the shadow pass's `layer` with the bound depth program.
  void drawCasters(UniformCache& program, RenderLayer layer, const glm::mat4& viewProjection);
  void sunUpdate();
  // Where each sun-casting part of the shown groups stands, in drawing order.
  std::vector<glm::dmat4> sunCasterPlaces() const;
  void drawPicture();
  void drawSurfaces(const glm::mat4& viewProjection);
  // Hands the stage drawn so far to the driver (see renderer_frame.cpp).
  void flushStage();
  // Draws the kept G-buffer of the still parts again when what it shows has changed.
  void drawStill(const glm::mat4& viewProjection);
  // Per group and part: 1 for a part that can be kept between frames.
  std::vector<std::vector<char>> stillMask();
  bool showsLitWindows(const BuiltPart& part);
  // Whether the contact blob can darken any point of the part's box.
  bool underBlob(const SceneGroup& group, std::size_t part, const ContactBlob& blob, float band) const;
  // The picture's pixels the contact blob can darken (empty: it is off or out of sight).
  Viewport blobArea(const glm::mat4& viewProjection, const ContactBlob& blob, float band) const;
  // How far the wind can move a swaying part's point `height` above its sway base.
  float swayReach(const BuiltPart& part, float height) const;
  // Uniform locations of the per-part values of one program.
  struct PartUniforms {
    int model, normalMatrix, layerCount, density, swayOn, swayBase, swayAmount;
  };
  // Which parts a pass draws, by group number and part number (empty: all).
  using PartFilter = std::function<bool(std::size_t group, std::size_t part)>;
  // Draws the parts on `layer` that can show in `viewProjection`'s view volume, each only with
  // its runs of triangles that can.
  void drawParts(UniformCache& program, RenderLayer layer, bool paint, const glm::mat4& viewProjection,
                 const PartFilter& include, const std::function<void(const SceneGroup&, std::size_t)>& perPart);
  // Binds the part's layer textures (skipping units that already hold them) and paint values.
  void bindLayers(const PartUniforms& at, const BuiltPart& part, std::array<unsigned, 3>& bound);
  unsigned layerTexture(const ResolvedLayer& layer);
  // Whether no layer of the part's paint has a transparent texel to cut a hole with.
  bool opaqueLayers(const BuiltPart& part);
  // What a texture layer's texels hold, found once per layer key.
  using LayerFacts = std::map<std::string, bool, std::less<>>;
  // Whether any texture layer of the part passes `test` over its RGBA texels, remembered in
  // `known` by layer key.
  static bool anyImageLayer(const BuiltPart& part, LayerFacts& known,
                            const std::function<bool(const std::vector<std::uint8_t>& rgba)>& test);
  glm::dmat4 viewProjection() const { return camera_.projection * camera_.view; }

  int designWidth_;
  int designHeight_;
  int width_;
  int height_;
  const RoomDefinition& room_;
  const Palette& palette_;
  const TextureMap& textures_;

  // Everything on the GPU: programs, targets, shadow maps, passes and the scene's groups.
  std::unique_ptr<RendererGpu> gpu_;
  SharedUniforms shared_;
  CameraPose camera_;
  ColourTable colourTable_;
  CloudDrift drift_;  // as last handed over
  SkyPaints skyPaints_;

  std::string stage_;
  std::optional<SkyState> sky_;
  std::optional<glm::dvec3> sunDirection_;  // of the last sun update, room axes
  // What the sun map was last drawn with (none: it is due).
  struct SunMapDrawn {
    glm::dvec3 direction;  // render axes
    std::vector<glm::dmat4> casters;
  };
  std::optional<SunMapDrawn> sunMap_;
  std::optional<WeatherState> weather_;
  std::optional<WeatherColourKey> weatherKey_;  // none until the first weather
  ColourOverrides seasonColours_;
  double falling_ = 0;
  glm::dvec3 wind_{0};

  StillInputs stillInputs() const;
  bool keepStill_ = true;
  int environmentChanges_ = 0;    // paint variants, densities, turns
  bool cullBehindStill_ = false;  // while drawing the moving parts over the kept ones
  // The room's and the street's part transforms as first drawn; a part that has moved since
  // (a clock hand, a switch's turned object) is drawn every frame from then on.
  std::vector<std::vector<glm::dmat4>> firstTransforms_;
  std::vector<std::vector<char>> moved_;
  LayerFacts litWindowLayers_;  // has lit-window texels
  LayerFacts holedLayers_;      // has transparent texels
};

}  // namespace nook::render
