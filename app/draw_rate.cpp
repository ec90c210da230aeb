/*
 * None while hidden, the full rate while lively, otherwise the calm or battery-saver pace.
 */
#include "app/draw_rate.h"

namespace nook {

std::optional<double> frameIntervalMs(const PaceInputs& inputs) {
  if (!inputs.shown) return std::nullopt;
  if (inputs.lively) return FramePace::fullMs;
  return inputs.batterySaver ? FramePace::saverCalmMs : FramePace::calmMs;
}

}  // namespace nook
