/*
 * Turns foliage ellipsoid clusters into leaf emitters and simulates the leaves falling from them.
 * `foliageEmitters` makes one emitter per foliage cluster, placed in room axes by `place`. Each
 * `step` first resizes the pool to `leafTarget`, then moves every leaf by fall, sway and wind
 * drift, and respawns at its own emitter any leaf that has fallen past that emitter's `drop`. All
 * randomness comes from the caller's `UniformDraw`, so results depend on the order in which it is
 * consumed.
 */
#include "environment/falling_leaves.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "core/numbers.h"

namespace nook {

namespace {

// A leaf gets a colour only when the face's first layer is a colour; a texture or an empty face
// gives an empty name.
std::string firstColour(const PartFace& face) {
  if (face.layers.empty() || face.layers.front().kind != FaceLayerKind::color) return {};
  return face.layers.front().name;
}

}  // namespace

std::vector<LeafEmitter> foliageEmitters(std::span<const ObjectDefinition> objects, const glm::dmat4& place) {
  std::vector<LeafEmitter> emitters;
  for (const ObjectDefinition& object : objects) {
    for (const PartDefinition& part : object.parts) {
      const auto* cluster = std::get_if<EllipsoidsShape>(&part.shape);
      // Only clusters marked as foliage that hold at least one ellipsoid emit, which also keeps
      // `count` non-zero for the divisions below.
      if (!cluster || !cluster->foliage || cluster->items.empty()) continue;
      glm::dvec3 mean{0};
      double firstRadii = 0;
      std::vector<glm::dvec3> centres;
      centres.reserve(cluster->items.size());
      for (const Ellipsoid& item : cluster->items) {
        centres.push_back(glm::dvec3(place * glm::dvec4(item.center, 1)));
        mean += centres.back();
        // Sums the x radius of every item; the size below is twice their mean, so radii 3 and 5
        // give 2 * 8 / 2 = 8.
        firstRadii += item.radii.x;
      }
      const double count = static_cast<double>(centres.size());
      mean /= count;
      double farthest = 0;
      // The spawn radius is 0.7 of the farthest horizontal (x, z) distance of any centre from the
      // mean; height is ignored.
      for (const glm::dvec3& c : centres) farthest = std::max(farthest, std::hypot(c.x - mean.x, c.z - mean.z));
      emitters.push_back(
          LeafEmitter{mean, 0.7 * farthest, 2 * firstRadii / count, leafDropBelow, firstColour(part.face)});
    }
  }
  return emitters;
}

int leafTarget(std::size_t emitters, double falling) {
  // For example, 3 emitters with falling 0.5 give 3 * 40 * 0.5 = 60 leaves; the clamp keeps the
  // target within `leafCapacity`.
  return static_cast<int>(roundHalfUp(static_cast<double>(emitters) * leavesPerTree * clamp01(falling)));
}

// At least 1, so a batch can be allocated even when there are no emitters.
int leafCapacity(std::size_t emitters) { return std::max(1, static_cast<int>(emitters) * leavesPerTree); }

// All three angles follow `turn`, so a leaf tumbles about every axis as it spins; `phase` gives
// each leaf its own offset about y.
glm::dvec3 leafAngles(const Leaf& leaf) { return {leaf.turn, leaf.phase + 0.5 * leaf.turn, 0.3 * leaf.turn}; }

FallingLeaves::FallingLeaves(std::vector<LeafEmitter> emitters) : emitters_(std::move(emitters)) {
  // Reserving the full capacity means the pushes in `step` never reallocate, because the clamped
  // target never exceeds it.
  leaves_.reserve(static_cast<std::size_t>(leafCapacity(emitters_.size())));
}

// Random draws in a fixed order: angle, distance, height, phase, spin, turn.
Leaf FallingLeaves::spawn(std::size_t emitter, const UniformDraw& random) const {
  const LeafEmitter& e = emitters_[emitter];
  Leaf leaf;
  leaf.emitter = emitter;
  const double angle = tau * random();
  // Taking the square root of the draw spreads the starts evenly over the disc's area instead of
  // bunching them at its centre; height spans plus or minus half the radius.
  const double distance = e.radius * std::sqrt(random());
  const double height = (random() - 0.5) * e.radius;
  leaf.position = e.centre + glm::dvec3(std::cos(angle) * distance, height, std::sin(angle) * distance);
  leaf.phase = tau * random();
  // Spin lies between -3 and 3 radians per second.
  leaf.spin = (random() - 0.5) * 6;
  leaf.turn = tau * random();
  leaf.dropped = 0;
  return leaf;
}

void FallingLeaves::step(double falling, const glm::dvec3& wind, double dt, const UniformDraw& random) {
  // With no emitters nothing is alive, and returning here also avoids the modulo by zero below.
  if (emitters_.empty()) return;
  const std::size_t target = static_cast<std::size_t>(leafTarget(emitters_.size(), falling));
  // Shrinking drops the newest leaves. Growing assigns emitters round robin by index, so with 2
  // emitters the leaves go to emitters 0, 1, 0, 1.
  if (leaves_.size() > target) leaves_.resize(target);
  while (leaves_.size() < target) leaves_.push_back(spawn(leaves_.size() % emitters_.size(), random));

  for (Leaf& leaf : leaves_) {
    const LeafEmitter& e = emitters_[leaf.emitter];
    // `o` scales fall speed, sway and drift by emitter size against the reference of 2, so a
    // size-4 emitter's leaves fall twice as fast.
    const double o = e.size / leafReferenceSize;
    const double fall = leafSpeed * o * dt;
    // Sway follows the distance fallen rather than time, and points along the leaf's phase heading
    // in the x-z plane.
    const double side = std::sin(leaf.dropped * leafSwayRate + leaf.phase) * leafSway * o;
    leaf.position.x += (wind.x * leafDrift * o + side * std::cos(leaf.phase)) * dt;
    leaf.position.y += fall;
    leaf.position.z += (wind.z * leafDrift * o + side * std::sin(leaf.phase)) * dt;
    leaf.dropped += fall;
    leaf.turn += leaf.spin * dt;
    // A leaf that has fallen past its emitter's drop restarts at the same emitter with fresh
    // draws, so each emitter keeps its share of leaves.
    if (leaf.dropped > e.drop) leaf = spawn(leaf.emitter, random);
  }
}

}  // namespace nook
