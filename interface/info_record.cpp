#include "interface/info_record.h"

#include <vector>

#include "core/numbers.h"

namespace nook {

namespace {

// The first key of the list that has a text, or none.
std::optional<std::string> firstText(const ui::Localisation& text, const std::vector<std::string>& keys) {
  for (const std::string& key : keys)
    if (text.has(key)) return text.t(key);
  return std::nullopt;
}

}  // namespace

std::string catLine(const ui::Localisation& text, const std::optional<PlanStep>& step, Routine routine,
                    std::string_view surface) {
  const std::string doing = !step                         ? "sit"
                            : step->type == StepType::act ? std::string(actName(step->act))
                                                          : std::string(stepTypeName(step->type));
  const std::string routineText(routineName(routine));
  const std::vector<std::string> doingKeys =
      doing == "sitStare" ? std::vector<std::string>{"cat.staring." + routineText, "cat.staring.default"}
                          : std::vector<std::string>{"cat.doing." + doing, "cat.doing.sit"};
  // On the floor the routine tells where (the basket, under the bed); up on furniture the
  // surface itself does.
  const std::vector<std::string> whereKeys =
      surface == "floor" ? std::vector<std::string>{"cat.where." + routineText, "cat.where.floor"}
                         : std::vector<std::string>{"cat.where." + std::string(surface)};
  const std::optional<std::string> doingText = firstText(text, doingKeys);
  if (!doingText) return {};
  const std::optional<std::string> whereText = firstText(text, whereKeys);
  if (!whereText) return *doingText;
  return text.t("cat.line", {{"doing", *doingText}, {"where", *whereText}});
}

std::string catLine(const ui::Localisation& text, const CatState& cat) {
  return catLine(text, cat.step, cat.routine, cat.surface);
}

std::string temperatureText(const ui::Localisation& text, double degrees) {
  const long long value = static_cast<long long>(roundHalfUp(degrees));
  return text.t("now.temperature", {{"value", std::to_string(value)}});
}

std::string weatherText(const ui::Localisation& text, const WeatherSummary& summary) {
  const std::string word = text.t(summary.key);
  return summary.windy ? text.t("now.windy", {{"weather", word}}) : word;
}

ui::InfoCardData infoRecord(const ui::Localisation& text, const InfoSources& sources) {
  const std::string& locale = text.currentLocale();
  const WeatherSummary summary = weatherSummary(sources.weather, sources.stage);
  return ui::InfoCardData{clockText(sources.now, locale, sources.timeZone),
                          dateText(sources.calendar, locale, sources.timeZone),
                          temperatureText(text, sources.weather.temperature),
                          weatherText(text, summary),
                          summary.icon,
                          sources.cat ? catLine(text, *sources.cat) : std::string()};
}

}  // namespace nook
