// The user's own place for the "Sky" choice: the device's time zone looked up in the system's
// table of zone locations, and the zone's city by name in the user's language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content/world_definition.h"

namespace nook {

struct OwnPlace {
  std::string zone;                  // the device's zone name; empty when nothing tells
  std::optional<Location> location;  // none when the zone names no place (UTC, unknown names)
};

// Reads the device's zone and the system's zone table now.
OwnPlace ownPlace();

// Where the sky is seen from for the choice: the own place for "mine" when it is known, else
// none, which is the room's own location.
std::optional<Location> skyPlaceFor(std::string_view choice, const OwnPlace& own);

// A zone's city as the locale writes it where ICU knows it ("Tokio" for "de-DE"), else as the
// zone's name has it ("Buenos Aires").
std::string zonePlaceName(std::string_view zone, std::string_view locale);

}  // namespace nook
