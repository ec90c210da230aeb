// The bus's signals of an open room, made in this one place from the typed events of its
// pieces: the cat ("routine", "step", "landed"), the viewer ("focus", "orbit", "click",
// "seated", "stood", "arrived", "home", "blocked", "writing"), the environment ("env",
// "season", "weather"), the switches ("turned") and the frame loop ("rendered"). Angles leave
// in degrees, rounded to thousandths.
#pragma once

#include <optional>
#include <string_view>

#include "cat/cat.h"
#include "core/json.h"
#include "core/signal_bus.h"
#include "environment/environment.h"
#include "view/viewer_events.h"

namespace nook {

Signal catSignal(const CatEvent& event);
Signal viewerSignal(const view::ViewerEvent& event);
// None for the events that only the renderer hears (sky, wind, clock).
std::optional<Signal> environmentSignal(const EnvironmentEvent& event);
// A switch's swing came to rest; `open` is the switch's state then.
Signal switchTurnedSignal(std::string_view id, bool open);
// The first frame of a room drawn without an error.
Signal renderedSignal();

// The lamps and switches as the "env" signal carries them: {"time", "lights", "switches"}.
Json envRecord(const EnvSnapshot& env);

}  // namespace nook
