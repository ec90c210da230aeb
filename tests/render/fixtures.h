// Small content for the renderer's tests: a palette with the shipped values of the bases and
// stages the tests look at, and a little room (a back wall facing a lamp, a floor, a few
// shapes), plus a camera looking into it.
#pragma once

#include <nlohmann/json.hpp>

#include "content/palette.h"
#include "content/room_definition.h"
#include "core/json.h"
#include "render/renderer.h"

namespace nook::render::testing {

Json paletteJson();
Palette testPalette();

Json roomJson();
RoomDefinition testRoom();

// A camera at `eye` looking at `target` (both content axes) with a vertical view angle in degrees.
CameraPose lookAt(const glm::dvec3& eye, const glm::dvec3& target, double aspect, double verticalFov = 60);

// The picture pixel (column, row from the top) where a content point shows.
glm::ivec2 pixelOf(const CameraPose& camera, const glm::dvec3& contentPoint, int width, int height);

// The cat lying on the test room's floor at (x, z): its contact blob darkens a few blocks there.
CatShadowInput catOnTheFloorAt(double x, double z);

}  // namespace nook::render::testing
