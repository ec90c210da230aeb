// The tips that teach the three ways of moving ("look", "walk", "sit"), one after another,
// each retired when the user has done it or dismissed it. The learnt list lives under
// "nook.tips". The owner drives the tips with `update` (from a timer or every frame) and the
// tips read what happened from the signal bus; time comes in as an argument.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/signal_bus.h"
#include "platform/platform.h"

namespace nook {

class HostStorage;

inline constexpr std::string_view tipsKey = "nook.tips";
inline constexpr std::string_view tipIds[] = {"look", "walk", "sit"};

// The text key of a tip for the pointer in use: "tips.look", "tips.walk.mouse", ...
std::string tipTextKey(std::string_view tip, platform::PointerKind pointer);

// The learnt ids of a stored list, in the tip list's order; nothing on any failure.
std::vector<std::string> learntTipsFrom(const std::optional<std::string>& stored);

class Tips {
 public:
  static constexpr double pauseMs = 1500;
  // A turn that comes to rest within this many degrees, in both yaw and pitch, of where the
  // last turn before the tip came to rest is not looking around.
  static constexpr double lookDegrees = 5;

  // The bus outlives the tips.
  explicit Tips(const SignalBus& bus) : bus_(bus) {}

  // Reads the learnt list and begins a run: the first unlearnt tip comes 1500 ms after `nowMs`.
  // A new start supersedes a running one.
  void start(HostStorage& storage, double nowMs);
  // Forgets every learnt tip, saves the empty list, and begins again.
  void restart(HostStorage& storage, double nowMs);
  // The current tip counts as learnt; the next follows 1500 ms later.
  void dismiss(HostStorage& storage, double nowMs);
  // Shows the next tip when its pause is over and no sheet is open, and retires the current
  // one when its goal is met by a signal sent since it was shown.
  void update(HostStorage& storage, double nowMs, bool sheetOpen);

  // The tip to show, or none.
  const std::optional<std::string>& current() const { return current_; }
  const std::vector<std::string>& learnt() const { return learnt_; }

 private:
  void learnCurrent(HostStorage& storage, double nowMs);
  bool goalMet(const Signal& signal) const;
  std::optional<std::string> nextTip() const;

  const SignalBus& bus_;
  bool running_ = false;
  std::vector<std::string> learnt_;
  std::optional<std::string> current_;
  double dueMs_ = 0;                    // when the next tip may be shown
  std::uint64_t seenSeq_ = 0;           // signals up to this number have been looked at
  std::optional<Signal> restingOrbit_;  // the last "orbit" before the look tip was shown
};

}  // namespace nook
