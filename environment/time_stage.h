// The eight time stages, sorted from the sun's height and direction of travel, the local mean
// solar hour, and the time presets that stand for a fixed moment of the current solar day.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "environment/astronomy.h"

namespace nook {

// In the order of the palette's time records.
enum class TimeStage { night, dawn, sunrise, morning, day, afternoon, sunset, dusk };

std::string_view stageName(TimeStage stage);
std::optional<TimeStage> stageFromName(std::string_view name);

// The sun is rising when its altitude this far ahead is strictly greater than now.
inline constexpr double risingProbeMs = 600000;

struct StageRow {
  double below;  // degrees: the first row whose `below` exceeds the altitude wins
  TimeStage rising;
  TimeStage setting;
};

inline constexpr std::array<StageRow, 5> stageTable = {{
    {-12, TimeStage::night, TimeStage::night},
    {-4, TimeStage::dawn, TimeStage::dusk},
    {4, TimeStage::sunrise, TimeStage::sunset},
    {15, TimeStage::morning, TimeStage::afternoon},
    {91, TimeStage::day, TimeStage::day},
}};

// The table lookup alone; an altitude no row catches uses the last row.
TimeStage stageFor(double altitude, bool rising);
TimeStage stageAt(double instant, const Location& location);

// Local mean solar hour of day in [0, 24), also for instants before 1970.
double solarHour(double instant, const Location& location);

inline constexpr double hourMs = 3600000;
inline constexpr double dayMs = 86400000;
inline constexpr double stepMs = 300000;
inline constexpr double eveningHour = 12;
inline constexpr double eveningLeadMs = 3600000;
inline constexpr double fallbackHour = 12;

struct TimePreset {
  std::string_view id;
  std::optional<TimeStage> stage;  // none for "now"
  bool evening = false;            // scan from solar noon and take the start of the run
};

inline constexpr std::array<TimePreset, 6> timePresets = {{
    {"now", std::nullopt, false},
    {"dawn", TimeStage::dawn, false},
    {"morning", TimeStage::morning, false},
    {"day", TimeStage::day, false},
    {"sunset", TimeStage::sunset, false},
    {"night", TimeStage::night, true},
}};

const TimePreset* findTimePreset(std::string_view id);

// The instant a preset stands for in the local solar day of `now`; none for "now" and for ids
// that are not presets. The room's facing plays no part: stages depend on altitude only.
std::optional<double> presetInstant(double now, const TimePreset& preset, const Location& location);
std::optional<double> presetInstant(double now, std::string_view presetId, const Location& location);

}  // namespace nook
