// The room's calls into the renderer, kept together: the environment's events, the moving
// props, the camera, the draw and the picking queries.
#include "room/room_scene.h"

#include <cmath>
#include <ctime>
#include <string_view>
#include <variant>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "content/bundle_loader.h"
#include "content/geometry_objects.h"
#include "content/texture_image.h"
#include "core/axes.h"
#include "core/numbers.h"
#include "environment/lit_windows.h"
#include "render/renderer.h"

namespace nook {

namespace {
// A snapshot with no switch states hands the renderer an empty map, so the renderer always gets a
// map.
render::RenderEnvironment renderEnvironment(const EnvSnapshot& env) {
  return render::RenderEnvironment{env.time, env.lights, env.switches.value_or(OrderedMap<bool>{})};
}

// The clock faces show the device's local time.
LocalClockTime localClockTime(double instantMs) {
  // Flooring before the cast sends an instant before 1970 to the earlier second instead of toward
  // zero: -1500 ms becomes second -2, not -1. localtime_r then reads it in the device's time zone.
  std::time_t seconds = static_cast<std::time_t>(std::floor(instantMs / 1000));
  std::tm local{};
  localtime_r(&seconds, &local);
  return LocalClockTime{local.tm_hour, local.tm_min, local.tm_sec};
}

// The picture's rectangle in GL pixels of the surface, from the bottom left.
render::Viewport viewportOf(const platform::Surface& surface, const CanvasRect& picture) {
  const platform::Size logical = surface.logicalSize();
  const platform::Size pixels = surface.pixelSize();
  // Logical and surface pixels can differ per axis (a high-density screen). A zero logical side
  // keeps a ratio of 1 rather than dividing by zero.
  const double ratioX = logical.width > 0 ? double(pixels.width) / logical.width : 1;
  const double ratioY = logical.height > 0 ? double(pixels.height) / logical.height : 1;
  const int left = static_cast<int>(roundHalfUp(picture.left * ratioX));
  const int width = static_cast<int>(roundHalfUp(picture.width * ratioX));
  const int height = static_cast<int>(roundHalfUp(picture.height * ratioY));
  const int top = static_cast<int>(roundHalfUp(picture.top * ratioY));
  // GL counts rows from the bottom, so the top edge is flipped. For example, with 1200 pixel rows,
  // a top of 200 and a height of 800, the rectangle starts at row 1200 - 200 - 800 = 200.
  return render::Viewport{left, pixels.height - top - height, width, height};
}
}  // namespace

RoomScene::RoomScene(const LoadedContent& content, const RoomDefinition& room) {
  const Resolution& design = content.game.resolution;
  // A bundle without a world passes no object list to the renderer.
  const WorldDefinition* world = content.world ? &*content.world : nullptr;
  renderer_ = std::make_unique<render::Renderer>(design.width, design.height, room, content.palette, content.textures,
                                                 world ? &world->objects : nullptr);
  pen_ = renderer_->addProp(writingProp("writing-pen"));
  sheet_ = renderer_->addProp(writingProp("writing-sheet"));
  // Placing both props with no transform hides them until placeWritingProps gives a pose.
  renderer_->placeProp(pen_, std::nullopt);
  renderer_->placeProp(sheet_, std::nullopt);
}

RoomScene::~RoomScene() = default;

// [SECTION] What changed in the room

void RoomScene::apply(const EnvironmentEvent& event, const Environment& environment, double windClock) {
  // Season and weather events carry no lamp state, so they are paired with the environment's
  // current snapshot. Wind takes the frame loop's wind clock, so its motion continues from that
  // clock.
  if (const auto* sky = std::get_if<SkyChanged>(&event)) {
    renderer_->setSky(sky->sky);
  } else if (const auto* env = std::get_if<EnvChanged>(&event)) {
    renderer_->setEnv(renderEnvironment(env->env));
  } else if (const auto* season = std::get_if<SeasonApplied>(&event)) {
    renderer_->setSeason(season->season, renderEnvironment(environment.env()));
  } else if (const auto* weather = std::get_if<WeatherApplied>(&event)) {
    renderer_->setWeather(weather->weather, renderEnvironment(environment.env()));
  } else if (const auto* wind = std::get_if<WindChanged>(&event)) {
    renderer_->setWind(wind->vector, windClock);
  } else if (const auto* clock = std::get_if<ClockTicked>(&event)) {
    // A tick gives the clock faces local time, and gives the lit windows values from the same
    // instant and the sky's location.
    renderer_->tickClock(localClockTime(clock->instant), windowUniforms(clock->instant, environment.skyLocation()));
  }
}

void RoomScene::turnSwitch(const view::SwitchTurnState& turn) {
  // The switch pose stores its angle in degrees; the renderer turns the listed objects by radians
  // about the pivot.
  renderer_->turnObjects(turn.objects, turn.turn.pivot, turn.turn.axis, radians(turn.angle));
}

void RoomScene::redrawShadows() { renderer_->redrawShadows(); }

void RoomScene::showWeatherEffects(const WeatherEffects& effects) { renderer_->showWeatherEffects(effects); }

void RoomScene::setPlayerShadow(const std::optional<view::PlayerShadow>& shadow) {
  // No shadow clears the one the renderer holds.
  if (!shadow) {
    renderer_->setPlayerShadow(std::nullopt);
    return;
  }
  renderer_->setPlayerShadow(
      render::PlayerShadowInput{shadow->centre, shadow->direction, shadow->side, shadow->length, shadow->width});
}

void RoomScene::placeWritingProps(const std::optional<view::WritingPose>& pose) {
  // Props are built in content axes turned into render axes; yaw turns +x toward +z, about up.
  auto placed = [](const glm::dvec3& at, double yaw) {
    // The rotation is applied before the translation, so the prop turns about its own origin and
    // is then moved to `at`. Turning about -y takes +x toward +z.
    const glm::dmat4 content = glm::rotate(glm::translate(glm::dmat4(1.0), at), yaw, glm::dvec3{0, -1, 0});
    return contentTransformToRender(content);
  };
  // Without a pose, both props are hidden.
  if (!pose) {
    renderer_->placeProp(sheet_, std::nullopt);
    renderer_->placeProp(pen_, std::nullopt);
    return;
  }
  renderer_->placeProp(sheet_, placed(pose->sheet, pose->sheetYaw));
  // The sheet is placed whenever there is a pose; the pen is placed only while `penShown` is set.
  renderer_->placeProp(pen_, pose->penShown ? std::optional(placed(pose->pen, pose->penYaw)) : std::nullopt);
}

void RoomScene::setCat(const CatModel* model, const CatTuning::Shadow& shadow) {
  // A null model removes both the body and its shadow, so no shadow is left behind without a cat.
  if (!model) {
    renderer_->setCat(nullptr);
    renderer_->setCatShadow(std::nullopt);
    return;
  }
  renderer_->setCat(model);
  // The shadow joins the model's current ground, centre, direction and side with the tuning's
  // fixed length, width, fade, band and softness.
  renderer_->setCatShadow(render::CatShadowInput{model->ground, model->shadow.center, model->shadow.dir,
                                                 model->shadow.side, shadow.length, shadow.width, shadow.fade,
                                                 shadow.band, shadow.soft});
}

void RoomScene::setCamera(const view::ViewPose& pose, const view::Projection& projection) {
  render::CameraPose camera;
  // Position, direction and up are worked out in content axes and then turned into render axes.
  // The view looks from the position toward position plus direction.
  camera.position = contentToRender(view::cameraPosition(pose));
  const glm::dvec3 direction = contentToRender(view::viewDirection(pose.yaw, pose.pitch));
  const glm::dvec3 up = contentToRender(view::viewUp(pose.yaw, pose.pitch));
  camera.view = glm::lookAt(camera.position, camera.position + direction, up);
  // The projection's bounds can be asymmetric; the near and far planes are fixed.
  camera.projection = glm::frustum(projection.left, projection.right, projection.bottom, projection.top,
                                   view::nearPlane, view::farPlane);
  renderer_->setCamera(camera);
}

// [SECTION] Drawing

void RoomScene::draw(platform::Surface& surface, render::ScreenRecord* screen, const CanvasRect& picture) {
  if (screen) {
    // Also outside the frame loop: a draw on demand may come right after a resize.
    const platform::Size size = surface.pixelSize();
    // Before each draw, the screen record learns whether the surface keeps its last frame and the
    // surface's current pixel size.
    screen->look(surface.keepsLastFrame(), size.width, size.height);
  }
  renderer_->render(surface.screenFramebuffer(), viewportOf(surface, picture), screen);
}

void RoomScene::drawOffScreen() { renderer_->renderPicture(); }

bool RoomScene::showAgain(platform::Surface& surface, const CanvasRect& picture,
                          std::span<const render::Viewport> areas) {
  // This maps the picture to the same viewport as draw, so it repeats the picture where it was
  // drawn.
  return renderer_->showAgain(surface.screenFramebuffer(), viewportOf(surface, picture), areas);
}

std::optional<PictureFit> RoomScene::fit(double containerWidth, double containerHeight) {
  std::optional<render::RenderFit> fitted = renderer_->fit(containerWidth, containerHeight);
  // None when the renderer cannot fit the picture into the container.
  if (!fitted) return std::nullopt;
  return PictureFit{{fitted->width, fitted->height}, {fitted->shownWidth, fitted->shownHeight}};
}

glm::ivec2 RoomScene::size() const { return renderer_->size(); }

RgbaImage RoomScene::pixels() {
  // The renderer answers its picture as a PNG file; the room answers the pixels themselves.
  const std::vector<std::uint8_t> png = renderer_->pixels();
  // The PNG bytes are decoded straight back into RGBA pixels, so each call pays for both encoding
  // and decoding.
  TextureImage image = decodePng(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), "picture");
  return RgbaImage{image.width, image.height, std::move(image.rgba)};
}

// [SECTION] Where things are

std::optional<DevicePoint> RoomScene::locate(const std::string& objectId) {
  std::optional<render::DevicePoint> point = renderer_->locate(objectId);
  if (!point) return std::nullopt;
  return DevicePoint{point->x, point->y};
}

std::optional<std::string> RoomScene::pick(glm::dvec2 device) {
  std::optional<render::ScreenHit> hit = renderer_->pick(device.x, device.y);
  // Only the hit's name leaves the scene.
  if (!hit) return std::nullopt;
  return hit->name;
}

std::optional<double> RoomScene::hitDistance(glm::dvec2 device) { return renderer_->hitDistance(device.x, device.y); }

std::optional<double> RoomScene::boxDistance(glm::dvec2 device, const glm::dvec3& min, const glm::dvec3& max) {
  return renderer_->boxDistance(device.x, device.y, min, max);
}

// The renderer's answer is the floor point's content x and z.
std::optional<glm::dvec2> RoomScene::floorPoint(glm::dvec2 device) { return renderer_->pointAt(device.x, device.y); }

}  // namespace nook
