#include "app/frame_times.h"

#include <algorithm>
#include <cmath>

namespace nook {

void FrameTimes::add(double ms) {
  if (times_.size() < kept) {
    times_.push_back(ms);
    return;
  }
  times_[next_] = ms;
  next_ = (next_ + 1) % kept;
}

FrameTimeSummary FrameTimes::summary() const {
  FrameTimeSummary summary;
  if (times_.empty()) return summary;
  std::vector<double> sorted = times_;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank: the smallest time that at least the given share of frames do not exceed.
  auto rank = [&](double share) {
    const auto index = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(index, 1) - 1];
  };
  summary.count = sorted.size();
  summary.median = rank(0.5);
  summary.p95 = rank(0.95);
  summary.worst = sorted.back();
  return summary;
}

}  // namespace nook
