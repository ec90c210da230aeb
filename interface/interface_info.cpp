// The info card: refreshed once a second from the room's report, and the time preset moved to
// a new local date.
#include "content/bundle_loader.h"
#include "environment/time_stage.h"
#include "interface/game_interface.h"
#include "interface/game_interface_parts.h"
#include "interface/info_record.h"

namespace nook {

void GameInterface::scheduleInfo() {
  infoTimer_ = loop_.setTimeout(infoRefreshMs, [this] {
    infoTimer_ = 0;
    refreshInfo();
    scheduleInfo();
  });
}

void GameInterface::refreshInfo() {
  Records& r = *records_;
  RoomRuntime* room = view_.room();
  if (!room || !ready()) return;
  const double now = platform::epochMs();
  // A new local date moves the time preset's instant to the new day.
  std::string dateKey = localDateKey(now, "");
  if (!lastDateKey_.empty() && dateKey != lastDateKey_) choices_->applyTime(now);
  lastDateKey_ = dateKey;

  std::optional<RoomReport> report = room->report();
  if (!report) return;
  if (const Settings* settings = choices_->current(); settings && settings->weather == "live") {
    r.liveWeather = report->weather;
    r.liveWeather->temperature = 0;
  }
  InfoSources sources{room->now(),         report->calendar, {},
                      report->weather,     report->env.time, report->cat ? &*report->cat : nullptr,
                      options_.timeLocale, report->catSpot};
  ui::InfoCardData info = infoRecord(r.texts, sources);
  if (info != r.info) {
    bool hadCard = r.info.has_value();
    r.info = info;
    widgets_->card.update(info);
    if (openSheet_ == "info") widgets_->refreshSheet = true;
    if (!hadCard && !landscape_) view_.relayout();
  }
}

}  // namespace nook
