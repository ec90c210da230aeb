// The cat tuning used by the cat tests: the shipped values, kept beside the tests so that the
// scenarios below do not move when the bundle's file is retuned; and a cat of that tuning.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "cat/cat.h"
#include "cat/random_source.h"
#include "content/cat_tuning.h"
#include "core/json.h"

namespace nook::test {

inline Json shippedCatJson() {
  std::ifstream in(std::string(NOOK_SOURCE_DIR) + "/tests/cat/shipped_cat.json");
  return Json::parse(in);
}

inline const CatTuning& shippedTuning() {
  static const CatTuning tuning = parseCatTuning(shippedCatJson());
  return tuning;
}

inline std::shared_ptr<const CatTuning> shippedTuningPtr() {
  static const auto tuning = std::make_shared<const CatTuning>(shippedTuning());
  return tuning;
}

// A cat of the shipped tuning whose random draws follow `seed`.
inline Cat seededCat(std::uint32_t seed) { return Cat(shippedTuningPtr(), std::make_shared<Mulberry32>(seed)); }

// A source that answers the same value every time, for tests that need a known draw.
class FixedRandom final : public RandomSource {
 public:
  explicit FixedRandom(double value) : value_(value) {}
  double next() override { return value_; }

 private:
  double value_;
};

}  // namespace nook::test
