// The few points that stand for a part when framing a close-up or measuring a footprint:
// corners of quads and rounded boxes, extreme points of ellipsoids, tubes and discs.
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "content/object_definition.h"

namespace nook::view {

std::vector<glm::dvec3> cornerPoints(const PartDefinition& part);
// Every part of every object whose id is `id`.
std::vector<glm::dvec3> objectPoints(const std::vector<ObjectDefinition>& objects, std::string_view id);

}  // namespace nook::view
