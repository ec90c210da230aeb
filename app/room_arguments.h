// Reading the JSON arguments of a call from automation: each reader names the call and the
// argument's position when the value has the wrong type.
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "core/json.h"

namespace nook {

// The argument at `index`, or null when there are fewer.
const Json& arg(const Json& args, std::size_t index);
double numberArg(const Json& args, std::size_t index, const std::string& call);
std::string textArg(const Json& args, std::size_t index, const std::string& call);
bool flagArg(const Json& args, std::size_t index, const std::string& call);
// A record of fields to match; null counts as the empty record.
Json fieldsArg(const Json& args, std::size_t index, const std::string& call);

}  // namespace nook
