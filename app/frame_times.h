// How long the last frames took to make (simulate, draw, present), kept for the frame-time
// benchmark that drives the program headless: a ring of the most recent durations and their
// median and 95th percentile.
#pragma once

#include <cstddef>
#include <vector>

namespace nook {

struct FrameTimeSummary {
  std::size_t count = 0;
  double median = 0;  // ms
  double p95 = 0;     // ms
  double worst = 0;   // ms
};

class FrameTimes {
 public:
  static constexpr std::size_t kept = 1000;

  void add(double ms);
  void clear() { times_.clear(), next_ = 0; }
  // Of the frames kept; all zero before the first.
  FrameTimeSummary summary() const;

 private:
  std::vector<double> times_;
  std::size_t next_ = 0;  // where the next time goes once the ring is full
};

}  // namespace nook
