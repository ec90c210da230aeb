// The tips' run, their goals and the learnt list.
#include "records/tips.h"

#include <algorithm>
#include <cmath>

#include "core/json.h"
#include "core/json_read.h"
#include "host/host.h"

namespace nook {

namespace {
// Reads a numeric field of a signal, or 0.0 when it is missing or not a number, so a look goal
// compares a missing yaw as 0.
double field(const Signal& signal, const char* name) {
  auto it = signal.find(name);
  return it != signal.end() && it->is_number() ? it->get<double>() : 0.0;
}

bool kindIs(const Signal& signal, std::string_view kind) {
  auto it = signal.find("kind");
  return it != signal.end() && it->is_string() && it->get_ref<const std::string&>() == kind;
}

void writeLearnt(HostStorage& storage, const std::vector<std::string>& learnt) {
  storage.write(tipsKey, Json(learnt).dump());
}

}  // namespace

// "look" has a single text; every other tip adds the pointer, e.g. ("walk", mouse) gives
// "tips.walk.mouse", and any non-mouse pointer gets ".touch".
std::string tipTextKey(std::string_view tip, platform::PointerKind pointer) {
  std::string key = "tips." + std::string(tip);
  if (tip == "look") return key;
  return key + (pointer == platform::PointerKind::mouse ? ".mouse" : ".touch");
}

// Walks `tipIds` and not the stored array, so unknown ids and duplicates are dropped; e.g.
// ["sit","look","sit","x"] gives ["look","sit"].
std::vector<std::string> learntTipsFrom(const std::optional<std::string>& stored) {
  if (!stored) return {};
  const std::optional<Json> parsed = parseJsonLimited(*stored);
  if (!parsed || !parsed->is_array()) return {};
  const Json& value = *parsed;
  std::vector<std::string> learnt;
  for (std::string_view id : tipIds)
    if (std::any_of(value.begin(), value.end(),
                    [&](const Json& e) { return e.is_string() && e.get<std::string>() == id; }))
      learnt.emplace_back(id);
  return learnt;
}

// The run continues only if some tip is still unlearnt; `current_` is cleared so `update` picks
// the next tip once the pause is over.
void Tips::start(HostStorage& storage, double nowMs) {
  learnt_ = learntTipsFrom(storage.read(tipsKey));
  current_.reset();
  running_ = nextTip().has_value();
  dueMs_ = nowMs + pauseMs;
}

// With the list empty, "look" is always next, so the run is set to running without asking
// `nextTip`.
void Tips::restart(HostStorage& storage, double nowMs) {
  learnt_.clear();
  writeLearnt(storage, learnt_);
  current_.reset();
  running_ = true;
  dueMs_ = nowMs + pauseMs;
}

// Does nothing while no tip is shown.
void Tips::dismiss(HostStorage& storage, double nowMs) {
  if (current_) learnCurrent(storage, nowMs);
}

std::optional<std::string> Tips::nextTip() const {
  for (std::string_view id : tipIds)
    if (std::find(learnt_.begin(), learnt_.end(), id) == learnt_.end()) return std::string(id);
  return std::nullopt;
}

// Requires a current tip; it is pushed before `current_` is reset.
void Tips::learnCurrent(HostStorage& storage, double nowMs) {
  learnt_.push_back(*current_);
  // Keep the list in the tips' own order, as it is read back.
  learnt_ = learntTipsFrom(Json(learnt_).dump());
  current_.reset();
  writeLearnt(storage, learnt_);
  running_ = nextTip().has_value();
  dueMs_ = nowMs + pauseMs;
}

// Requires a current tip. For look, an "orbit" counts, but if an orbit was logged before the tip,
// yaw or pitch must move more than 5 degrees: resting yaw 30, new 33 fails, new 36 passes.
bool Tips::goalMet(const Signal& signal) const {
  const std::string& tip = *current_;
  if (tip == "look") {
    if (!kindIs(signal, "orbit")) return false;
    if (!restingOrbit_) return true;
    return std::abs(field(signal, "yaw") - field(*restingOrbit_, "yaw")) > lookDegrees ||
           std::abs(field(signal, "pitch") - field(*restingOrbit_, "pitch")) > lookDegrees;
  }
  if (tip == "walk") return kindIs(signal, "arrived");
  // Any other tip (sit) is met by being seated, writing switched on, or a focus with a target.
  if (kindIs(signal, "seated")) return true;
  if (kindIs(signal, "writing")) {
    auto on = signal.find("on");
    return on != signal.end() && on->is_boolean() && on->get<bool>();
  }
  if (kindIs(signal, "focus")) {
    auto target = signal.find("target");
    return target != signal.end() && !target->is_null();
  }
  return false;
}

void Tips::update(HostStorage& storage, double nowMs, bool sheetOpen) {
  if (!running_) return;
  if (current_) {
    // Advances `seenSeq_` signal by signal, so a later call does not look at the same signals
    // again.
    for (const LoggedSignal& logged : bus_.since(seenSeq_)) {
      seenSeq_ = logged.seq;
      if (goalMet(logged.signal)) {
        learnCurrent(storage, nowMs);
        return;
      }
    }
    return;
  }
  // A new tip waits for its pause and for every sheet to be closed.
  if (nowMs < dueMs_ || sheetOpen) return;
  current_ = nextTip();
  if (!current_) {
    running_ = false;
    return;
  }
  // Only signals sent after the tip appears can meet its goal; the whole log is scanned so
  // `restingOrbit_` ends as the last orbit before it.
  seenSeq_ = bus_.seq();
  restingOrbit_.reset();
  for (const LoggedSignal& logged : bus_.since(0))
    if (kindIs(logged.signal, "orbit")) restingOrbit_ = logged.signal;
}

}  // namespace nook
