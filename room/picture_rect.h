// Where the room's picture lies in the window, and how points move between the window, the
// picture's own corner and normalised device coordinates. The picture is as wide as its
// container and only as tall as the used height, from the container's top, so in a tall window
// it does not cover the whole container: every mapping goes through the picture's rectangle.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "room/picture_records.h"

namespace nook {

// The picture's rectangle in a container: same left, top and width, `shownHeight` tall.
CanvasRect pictureRect(const CanvasRect& container, double shownWidth, double shownHeight);

// The window point of a device point (x, y in -1..1, y up) of the picture.
WindowPoint windowPointOf(const DevicePoint& device, const CanvasRect& picture);

// A window point measured from the picture's top-left corner (CSS pixels), or none when the
// point is not on the picture.
std::optional<glm::dvec2> pictureLocal(const WindowPoint& window, const CanvasRect& picture);

// The same measurement without the bounds check: a drag keeps turning outside the picture.
glm::dvec2 pictureOffset(const WindowPoint& window, const CanvasRect& picture);

}  // namespace nook
