// A long randomized run of every content fuzz target: seeds mutated at the byte level and, for
// JSON, at the value level (values swapped for other types, extremes, deep nesting, keys
// dropped). Only ContentError may come out; a crash or any other exception fails the test.
#include <random>

#include <gtest/gtest.h>

#include "content/json_check.h"
#include "fuzz_targets.h"

namespace nook {
namespace {

using testing::FuzzTarget;
using testing::fuzzTargets;

Json oddValue(std::mt19937& random) {
  switch (random() % 12) {
    case 0: return nullptr;
    case 1: return true;
    case 2: return -1;
    case 3: return 0;
    case 4: return 1e308;
    case 5: return -0.5;
    case 6: return "";
    case 7: return std::string(300, 'a');
    case 8: return Json::array();
    case 9: return Json::object();
    case 10: return "en-US";
    default: {
      static const Json deep = [] {
        Json nested = Json::array();
        for (int i = 0; i < 200; ++i) nested = Json::array({std::move(nested)});
        return nested;
      }();
      return deep;
    }
  }
}

// Replaces or removes one value somewhere in the document.
void mutateValue(Json& value, std::mt19937& random) {
  Json* at = &value;
  while ((at->is_object() || at->is_array()) && !at->empty() && random() % 4 != 0) {
    std::size_t index = random() % at->size();
    if (at->is_array()) {
      at = &(*at)[index];
    } else {
      auto it = std::next(at->begin(), static_cast<std::ptrdiff_t>(index));
      if (random() % 5 == 0) {
        at->erase(it.key());
        return;
      }
      at = &it.value();
    }
  }
  *at = oddValue(random);
}

std::string mutateBytes(std::string bytes, std::mt19937& random) {
  int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits && !bytes.empty(); ++i) {
    std::size_t at = random() % bytes.size();
    switch (random() % 3) {
      case 0: bytes[at] = static_cast<char>(random()); break;
      case 1: bytes.erase(at, 1 + random() % 8); break;
      default: bytes.insert(at, 1, static_cast<char>(random())); break;
    }
  }
  return bytes;
}

TEST(ContentFuzz, MutatedInputsFailOnlyWithContentErrors) {
  std::mt19937 random(20261216);
  for (const FuzzTarget& target : fuzzTargets()) {
    for (int round = 0; round < 1500; ++round) {
      const std::string& seed = target.seeds[random() % target.seeds.size()];
      std::string input;
      Json document = Json::parse(seed, nullptr, false);
      if (!document.is_discarded() && random() % 2 == 0) {
        for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) mutateValue(document, random);
        input = document.dump();
      } else {
        input = mutateBytes(seed, random);
      }
      try {
        target.run(input);
      } catch (const std::exception& error) {
        FAIL() << target.name << ": " << error.what() << "\ninput: " << input;
      }
    }
  }
}

}  // namespace
}  // namespace nook
