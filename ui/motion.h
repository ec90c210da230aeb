// Whether the user asked the system for reduced motion. With reduced motion no animation or
// transition runs: every duration becomes 0 and looping art holds its first pose.
#pragma once

namespace nook::ui {

enum class Motion { full, reduced };

}  // namespace nook::ui
