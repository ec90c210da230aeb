// The channel stage of a cat update: the running step's pose request becomes smoothed channel
// values (one critically damped spring per channel), plus the blink, ear-twitch and tail-flick
// timers and the grounded weight that the skeleton reads.
#pragma once

#include "cat/cat_state.h"
#include "cat/random_source.h"
#include "content/cat_tuning.h"

namespace nook {

enum class Steering { none, walkOrFace };

// Moves every channel toward the pose named by `output` for dt seconds. `steering` adds the
// lean, tail trail, tail sway and head nod of a walking or facing cat.
void updateChannels(CatState& cat, const CatTuning& tuning, const StepOutput& output, Steering steering, double dt);

struct LookAngles {
  double headYaw = 0, headPitch = 0;
};
// The head angles that aim the head (from its last drawn position) at room point q.
LookAngles lookAngles(const CatState& cat, const Vec3& q);

// The cap on hipU, shU, neckPitch and tailPitch for a crawl factor (0 open, 1 under a ceiling).
struct CrawlCap {
  Channel channel;
  double cap;
};
std::array<CrawlCap, 4> crawlCaps(double crawl);

EventTimer newTimer(double min, double max, RandomSource& random);
CatTimers newTimers(const CatTuning& tuning, RandomSource& random);

enum class ActRunning { no, yes };
// Runs the three timers and derives blink, earTwitch and flick.
void updateTimers(CatState& cat, const CatTuning& tuning, RandomSource& random, ActRunning act, double dt);

void updateGroundedWeight(CatState& cat, const CatTuning& tuning, double dt);

// A draw a + r·(b − a).
inline double uniform(RandomSource& random, double a, double b) { return a + random.next() * (b - a); }

}  // namespace nook
