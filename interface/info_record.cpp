#include "interface/info_record.h"

#include <algorithm>
#include <cctype>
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

namespace {

// The name of what the cat does, as its "cat.doing." key ends, and the names to try after it.
std::vector<std::string> doingNames(const CatState& cat) {
  if (!cat.step) {
    // Between two steps the cat holds the end of the last one: it stands after a move.
    if (cat.prevType == StepType::act) return {"sit"};
    return {"stand", "sit"};
  }
  const PlanStep& step = *cat.step;
  switch (step.type) {
    case StepType::act: return {std::string(actName(step.act)), "sit"};
    case StepType::walk:
      if (cat.crawl >= 0.5) return {"crawl", "walk"};
      return {"walk"};
    case StepType::face: return {"turn"};
    case StepType::spin: return {"circle", "turn"};
    case StepType::jump:
      if (step.pounce) return {"pounce", "jump"};
      return {"jump"};
  }
  return {};
}

}  // namespace

std::string catLine(const ui::Localisation& text, const CatState& cat, std::string_view spot) {
  std::vector<std::string> doingKeys;
  if (cat.step && cat.step->type == StepType::act && cat.step->act == Act::sitStare) {
    doingKeys = {"cat.staring." + std::string(routineName(cat.routine)), "cat.staring.default"};
  } else {
    for (const std::string& name : doingNames(cat)) doingKeys.push_back("cat.doing." + name);
  }
  // A leap is told by where it goes; everything else by where the cat is.
  const bool leaping = cat.step && cat.step->type == StepType::jump && !cat.step->pounce;
  std::vector<std::string> whereKeys;
  if (leaping) {
    whereKeys = {"cat.onto." + cat.step->surface};
  } else {
    whereKeys = {"cat.where." + std::string(spot)};
    if (cat.surface == "floor") whereKeys.push_back("cat.where.floor");
  }
  const std::optional<std::string> doingText = firstText(text, doingKeys);
  if (!doingText) return {};
  const std::optional<std::string> whereText = firstText(text, whereKeys);
  if (!whereText) return *doingText;
  return text.t("cat.line", {{"doing", *doingText}, {"where", *whereText}});
}

std::string formattingLocale(std::string_view textLocale, std::string_view timeLocale) {
  // Language tags are plain text here, so the browser build and the desktop read them alike:
  // the region is the first subtag after the language of two letters or three digits.
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; start <= timeLocale.size();) {
    const std::size_t end = std::min(timeLocale.find('-', start), timeLocale.size());
    parts.push_back(timeLocale.substr(start, end - start));
    start = end + 1;
  }
  auto all = [](std::string_view part, int (*is)(int)) {
    return std::all_of(part.begin(), part.end(), [is](char c) { return is(static_cast<unsigned char>(c)) != 0; });
  };
  for (std::string_view part : parts)
    if (part.empty() || !all(part, isalnum)) return std::string(textLocale);
  std::string region;
  for (std::size_t i = 1; i < parts.size() && region.empty(); ++i) {
    const std::string_view part = parts[i];
    if ((part.size() == 2 && all(part, isalpha)) || (part.size() == 3 && all(part, isdigit))) region = part;
  }
  if (region.empty()) return std::string(textLocale);
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string_view language = textLocale.substr(0, std::min(textLocale.find('-'), textLocale.size()));
  return std::string(language) + "-" + region;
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
  const std::string locale = formattingLocale(text.currentLocale(), sources.timeLocale);
  const WeatherSummary summary = weatherSummary(sources.weather, sources.stage);
  return ui::InfoCardData{clockText(sources.now, locale, sources.timeZone),
                          dateText(sources.calendar, locale, sources.timeZone),
                          temperatureText(text, sources.weather.temperature),
                          weatherText(text, summary),
                          summary.icon,
                          sources.cat ? catLine(text, *sources.cat, sources.catSpot) : std::string()};
}

}  // namespace nook
