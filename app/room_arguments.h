// Reading the JSON arguments of a call from automation: each reader names the call and the
// argument's position when the value has the wrong type or, for numbers, lies outside the
// range that makes sense for what it means.
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "core/json.h"

namespace nook {

// The argument at `index`, or null when there are fewer.
const Json& arg(const Json& args, std::size_t index);
// What a number stands for ("a number of seconds") and the closed range it must lie in.
struct NumberRange {
  const char* what;
  double min;
  double max;
};
// "<call> needs <what> between <min> and <max> as argument <n>" when outside `range`.
double numberArg(const Json& args, std::size_t index, const std::string& call, const NumberRange& range);
// A number that `range` accepts, or the error naming the call and `name`.
double checkedNumber(double value, const NumberRange& range, const std::string& call, const std::string& name);
std::string textArg(const Json& args, std::size_t index, const std::string& call);
bool flagArg(const Json& args, std::size_t index, const std::string& call);
// A record of fields to match; null counts as the empty record.
Json fieldsArg(const Json& args, std::size_t index, const std::string& call);

}  // namespace nook
