// The parts of automation requests that are read from text alone, apart from the running
// program so that they can be tested and fuzzed on their own.
#pragma once

#include <string>

#include "core/json.h"
#include "platform/platform.h"

namespace nook {

// Parses an automation `input` argument into a platform event; throws with a clear message
// for an unknown type or missing coordinates.
platform::Event parseInputEvent(const Json& event);

// The instant (ms since 1970) a date text denotes: "YYYY-MM-DD" (UTC midnight) or
// "YYYY-MM-DDTHH:MM[:SS[.mmm]]" followed by "Z", "+HH:MM" or "-HH:MM" (without one, UTC).
// Throws for anything else.
double parseDateText(const std::string& text);

}  // namespace nook
