// Rain and snow falling in the street beyond the window: a particle simulation in room axes
// (y down) that hands the renderer plain drop positions. The renderer draws every drop as a
// flat two-sided quad of the kind's size in its x-y plane, unlit, painted with the palette base
// named like the kind ("rain" or "snow"), light value 0.75, no soft shadow, fog depth 1. Rain
// quads are turned about the renderer's z axis by `rainTilt` so the long side follows the
// slanting path; snow quads stay upright.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace nook {

enum class PrecipitationKind { none, rain, snow };

struct PrecipitationLook {
  int count;             // drops at intensity 1, also the batch capacity
  double fall;           // units per second, downward
  double drift;          // share of the wind vector
  double sway;           // sideways sway amplitude
  double width, height;  // quad size
};

// Enough drops, long and wide enough, that a shower reads as streaks and snow as flakes through
// the window from across the room, where most of them are a pixel or less.
inline constexpr PrecipitationLook rainLook{840, 265, 0.25, 0, 1.5, 10};
inline constexpr PrecipitationLook snowLook{720, 32, 0.7, 14, 2.6, 2.6};
inline constexpr PrecipitationLook noLook{0, 0, 0, 0, 0, 0};

// The spawn box, from just outside the window glass into the street; drops leaving it widened by
// 50 on x and on the far side (or falling below its bottom, or blown back to the glass) start
// again at its top. Drops near the glass are the ones seen best.
inline constexpr double dropMinX = -200, dropMaxX = 200;
inline constexpr double dropTop = -380, dropBottom = 330;
inline constexpr double dropMinZ = 104, dropMaxZ = 300;
inline constexpr double dropMargin = 50;

PrecipitationKind precipitationKindOf(std::string_view precip);
const PrecipitationLook& precipitationLook(PrecipitationKind kind);

struct Drop {
  glm::dvec3 position{0};  // room axes
  double phase = 0;        // 0..2 pi
};

// A source of uniform random numbers in [0, 1).
using UniformDraw = std::function<double()>;

class Precipitation {
 public:
  Precipitation();

  // One unpaused frame for the weather's kind and intensity, wind in room axes, dt seconds.
  void step(std::string_view precip, double intensity, const glm::dvec3& wind, double dt, const UniformDraw& random);
  void clear() { drops_.clear(); }

  PrecipitationKind kind() const { return kind_; }
  const std::vector<Drop>& drops() const { return drops_; }

 private:
  PrecipitationKind kind_ = PrecipitationKind::none;
  std::vector<Drop> drops_;
};

// Drops wanted for a kind and intensity: round(count x intensity), 0 for none.
int precipitationTarget(PrecipitationKind kind, double intensity);
// The rain quad's turn about the renderer's z axis, radians: atan2(wind.x x drift, fall).
double rainTilt(const glm::dvec3& wind);

}  // namespace nook
