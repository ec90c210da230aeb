// Helpers shared by the interface tests: one text shaper for the whole run, the layout
// context the sheets are measured in, and the shipped English texts.
#pragma once

#include <fstream>
#include <string>

#include "core/json.h"
#include "ui/localisation.h"
#include "ui/text_shaper.h"
#include "ui/widget.h"

namespace nook::ui::testing {

inline const TextShaper& shaper() {
  static const TextShaper instance;
  return instance;
}

inline LayoutContext context() { return {shaper(), 13, 14}; }

inline const Localisation& texts() {
  static const Localisation shipped = [] {
    std::ifstream in(std::string(NOOK_SOURCE_DIR) + "/assets/bundle/locales/en-us.json");
    OrderedMap<Json> messages;
    messages.emplace_back("en-US", Json::parse(in));
    Localisation out;
    out.install(messages, {"en-US"});
    return out;
  }();
  return shipped;
}

}  // namespace nook::ui::testing
