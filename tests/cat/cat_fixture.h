// The cat tuning used by the cat tests: the shipped values, kept beside the tests so that the
// scenarios below do not move when the bundle's file is retuned.
#pragma once

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/cat_tuning.h"

namespace nook::test {

inline nlohmann::ordered_json shippedCatJson() {
  std::ifstream in(std::string(NOOK_SOURCE_DIR) + "/tests/cat/shipped_cat.json");
  return nlohmann::ordered_json::parse(in);
}

inline const CatTuning& shippedTuning() {
  static const CatTuning tuning = parseCatTuning(shippedCatJson());
  return tuning;
}

}  // namespace nook::test
