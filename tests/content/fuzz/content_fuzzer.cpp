// libFuzzer entry over the content fuzz targets (clang builds only): the first byte picks the
// target, the rest is its input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& targets = nook::testing::fuzzTargets();
  const auto& target = targets[data[0] % targets.size()];
  target.run(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  return 0;
}
