/*
 * Sorts an instant into one of eight stages by the sun's altitude and whether it climbs. Presets
 * are found by scanning the local solar day in 5-minute steps. Solar time shifts UTC one hour per
 * 15 degrees of longitude.
 */
#include "environment/time_stage.h"

#include <cmath>

namespace nook {

namespace {

// In the order of the TimeStage values, which is the order of the palette's time records.
constexpr std::array<std::string_view, 8> names = {"night", "dawn",      "sunrise", "morning",
                                                   "day",   "afternoon", "sunset",  "dusk"};

}  // namespace

std::string_view stageName(TimeStage stage) { return names[static_cast<std::size_t>(stage)]; }

std::optional<TimeStage> stageFromName(std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<TimeStage>(i);
  }
  return std::nullopt;
}

// Example: altitude 0 while rising stops at the row below 4, giving sunrise; -20 gives night; 91
// or more reaches no row and keeps day.
TimeStage stageFor(double altitude, bool rising) {
  const StageRow* row = &stageTable.back();
  for (const StageRow& candidate : stageTable) {
    if (candidate.below > altitude) {
      row = &candidate;
      break;
    }
  }
  return rising ? row->rising : row->setting;
}

TimeStage stageAt(double instant, const Location& location) {
  const double now = sunAltitude(instant, location);
  const double later = sunAltitude(instant + risingProbeMs, location);
  return stageFor(now, later > now);
}

namespace {

double solarOffsetMs(const Location& location) { return location.longitude / 15 * hourMs; }

}  // namespace

double solarHour(double instant, const Location& location) {
  double withinDay = std::fmod(instant + solarOffsetMs(location), dayMs);
  // fmod keeps a negative instant's sign, so a day is added back; the 24 check catches a sum that
  // rounds up to a whole day.
  if (withinDay < 0) withinDay += dayMs;
  const double hour = withinDay / hourMs;
  return hour >= 24 ? 0 : hour;
}

const TimePreset* findTimePreset(std::string_view id) {
  for (const TimePreset& preset : timePresets) {
    if (preset.id == id) return &preset;
  }
  return nullptr;
}

std::optional<double> presetInstant(double now, const TimePreset& preset, const Location& location) {
  if (!preset.stage) return std::nullopt;
  const double offset = solarOffsetMs(location);
  // At 90 degrees east the offset is 6 hours, so solar midnight falls at 18:00 UTC of the previous
  // UTC day.
  const double midnight = std::floor((now + offset) / dayMs) * dayMs - offset;
  const double end = midnight + dayMs;

  std::optional<double> first;
  double last = 0;
  // Only the first contiguous run of the stage counts.
  for (double t = midnight + (preset.evening ? eveningHour * hourMs : 0); t < end; t += stepMs) {
    if (stageAt(t, location) == *preset.stage) {
      if (!first) first = t;
      last = t;
    } else if (first) {
      break;
    }
  }
  // With no step in the stage, as where the sun never sets or never rises, the result is solar
  // noon. An evening preset takes an hour after its run starts, capped at the run's last step; the
  // others take the run's midpoint.
  if (!first) return midnight + fallbackHour * hourMs;
  if (preset.evening) return std::min(*first + eveningLeadMs, last);
  return (*first + last) / 2;
}

std::optional<double> presetInstant(double now, std::string_view presetId, const Location& location) {
  const TimePreset* preset = findTimePreset(presetId);
  if (!preset) return std::nullopt;
  return presetInstant(now, *preset, location);
}

}  // namespace nook
