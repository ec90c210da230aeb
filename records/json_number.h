// Numbers in stored records are written as a script would write them: whole numbers without a
// fraction ("2", not "2.0"), so records read the same in every host.
#pragma once

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/json.h"

namespace nook {

inline Json jsonNumber(double x) {
  if (std::isfinite(x) && x == std::trunc(x) && std::abs(x) < 9.0e15) return static_cast<std::int64_t>(x);
  return x;
}

}  // namespace nook
