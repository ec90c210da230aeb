// How often the main loop draws, from what is on screen. The picture is 160 by 144 hard pixels
// and a calm room changes slowly: the cat breathes and pads about, leaves drift, the sky moves
// by the minute, and between two frames a sixtieth of a second apart most of it is the same
// pixels. So the full rate is kept only while something moves fast or the user acts, for a
// moment after it too (a sheet's slide, the viewer's glide to rest, a hover); the calm room is
// drawn at a lower rate, lower still with the battery saver, and nothing is drawn while the
// window cannot be seen. Pure arithmetic on the loop's clock (ms), so tests drive it.
#pragma once

#include <optional>

namespace nook {

struct PaceInputs {
  bool shown = true;          // the window can be seen: not minimised, hidden or fully covered
  bool lively = false;        // something moves fast or the user acted a moment ago
  bool batterySaver = false;  // the settings' battery saver
};

struct FramePace {
  static constexpr double fullMs = 1000.0 / 60.0;  // one frame per display refresh
  // A walking cat moves about a picture pixel between calm frames; leaves and rain still read
  // as falling.
  static constexpr double calmMs = 1000.0 / 20.0;
  // Slow things stay smooth enough: breathing, drifting clouds, a cat curling up. A calm frame
  // of the window costs a software rasteriser about 9 ms of processor time, so this keeps the
  // program under a twelfth of a core.
  static constexpr double saverCalmMs = 1000.0 / 8.0;
  // How long the full rate lasts after the last lively moment: long enough for a sheet to
  // slide and the view to settle after a drag.
  static constexpr double lingerMs = 1000;
};

// The time between frames (ms), or none: no frames at all. Fast motion and input keep the full
// rate even with the battery saver, so dragging never stutters.
std::optional<double> frameIntervalMs(const PaceInputs& inputs);

// Remembers the last lively moment (input, fast motion) and answers whether the pace is still
// lively at a later instant.
class Liveliness {
 public:
  void note(double nowMs) { lastMs_ = nowMs; }
  bool at(double nowMs) const { return lastMs_ && nowMs - *lastMs_ < FramePace::lingerMs; }

 private:
  std::optional<double> lastMs_;
};

}  // namespace nook
