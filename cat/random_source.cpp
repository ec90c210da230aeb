/*
 * Implements the two random sources and the seed conversion: a system-seeded 64-bit twister and
 * the deterministic Mulberry32 step, both giving doubles in [0, 1).
 */
#include "cat/random_source.h"

#include <cmath>

namespace nook {

UniformRandom::UniformRandom() : engine_(std::random_device{}()) {}

// 53 random bits scaled into [0, 1); never 1, which some library distributions can return.
double UniformRandom::next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

// Each draw adds a fixed increment to the state and then mixes it; dividing the 32-bit result by
// 2^32 keeps it below 1.
double Mulberry32::next() {
  state_ += 1831565813u;
  uint32_t s = state_;
  uint32_t t = (s ^ (s >> 15)) * (s | 1u);
  t = (t + (t ^ (t >> 7)) * (t | 61u)) ^ t;
  return static_cast<double>(t ^ (t >> 14)) / 4294967296.0;
}

// -1.7 truncates to -1, fmod keeps -1, and adding 2^32 yields 4294967295.
uint32_t seedFromNumber(double seed) {
  if (!std::isfinite(seed)) return 0;
  const double truncated = std::trunc(seed);
  double m = std::fmod(truncated, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<uint32_t>(m);
}

}  // namespace nook
