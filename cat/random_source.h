// The cat's one source of randomness: every draw of timers, routines, acts, look targets and
// floor points goes through it, so a seeded source replays a cat exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <random>

namespace nook {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform draw in [0, 1).
  virtual double next() = 0;
};

// The default source: a uniform generator seeded from the system's entropy.
class UniformRandom final : public RandomSource {
 public:
  UniformRandom();
  double next() override;

 private:
  std::mt19937_64 engine_;
};

// Mulberry32 over a 32-bit state, used once automation resets the cat with a seed.
class Mulberry32 final : public RandomSource {
 public:
  explicit Mulberry32(uint32_t seed) : state_(seed) {}
  double next() override;

 private:
  uint32_t state_;
};

// A seed given as any number, taken as a 32-bit integer the way a script's `seed | 0` would be
// (truncated towards zero, modulo 2^32); not finite counts as 0.
uint32_t seedFromNumber(double seed);

}  // namespace nook
