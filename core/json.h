// The program's one JSON type. Key order is kept as read and as inserted: the order of lamps,
// seats, presets and variants in the content is meaningful, and answers list fields in a
// stable order.
#pragma once

#include <nlohmann/json.hpp>

namespace nook {

using Json = nlohmann::ordered_json;

}  // namespace nook
