// Fuzz targets for every parser of outside bytes in content/: each takes raw bytes as a file
// would hold them and must either accept them or fail with ContentError; anything else (a
// crash, another exception type) is a fault. Used by the randomized test in this folder and by
// the libFuzzer harness in fuzz/.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nook::testing {

struct FuzzTarget {
  const char* name;
  void (*run)(std::string_view bytes);
  std::vector<std::string> seeds;  // valid inputs to mutate
};

const std::vector<FuzzTarget>& fuzzTargets();

}  // namespace nook::testing
