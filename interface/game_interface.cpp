// The interface's records and hooks: what happens when a bundle starts, a room opens, an
// object is clicked, and what the bar and sheets change.
#include "interface/game_interface.h"

#include <ctime>

#include "content/bundle_loader.h"
#include "core/json.h"
#include "environment/time_stage.h"
#include "host/host.h"
#include "host/store_review.h"
#include "interface/game_interface_parts.h"
#include "interface/info_record.h"
#include "room/room_assembly.h"

namespace nook {
GameInterface::GameInterface(EventLoop& loop, SignalBus& bus, GameView& view, Host& host, const ui::TextShaper& shaper,
                             InterfaceOptions options, std::unique_ptr<platform::AudioOutput> audio, Reporter report)
    : loop_(loop),
      bus_(bus),
      view_(view),
      host_(host),
      shaper_(shaper),
      options_(std::move(options)),
      report_(std::move(report)),
      records_(std::make_unique<Records>(bus, host, std::move(audio))),
      widgets_(std::make_unique<Widgets>()) {
  rebuildBar();
  scheduleInfo();
}

GameInterface::~GameInterface() {
  for (TimerId timer : {infoTimer_, shareTimer_, reviewTimer_}) loop_.clearTimeout(timer);
  records_->review.stop();
  records_->music.dispose();
}

bool GameInterface::ready() const { return view_.boot().phase == BootPhase::ready && view_.room(); }

// [SECTION] Start step and rooms

std::string GameInterface::prepare(const BootCandidate& candidate) {
  Records& r = *records_;
  r.content = candidate.content;
  const LoadedContent& content = *candidate.content;
  r.texts.install(content.messages, options_.locales);
  std::vector<std::string> roomIds;
  for (const auto& [id, room] : content.rooms) roomIds.push_back(id);
  SaveState save = loadSave(host_, candidate.startRoom, roomIds);
  const std::string room = save.room;
  r.scripts.emplace(content.rooms, host_, std::move(save),
                    RoomScriptHooks{[this](const LocalText& line) { view_.say(records_->texts.localised(line)); },
                                    [this](const std::string& roomId) { view_.openRoom(roomId); },
                                    [this](Signal signal) { bus_.emit(std::move(signal)); }});
  r.settings.emplace(host_, SettingsBundle{content.rooms, content.world ? &*content.world : nullptr});
  r.settings->load();
  rebuildBar();
  return room;
}

EnvSnapshot GameInterface::roomEnvironment(const LoadedContent& content, const std::string& roomId) const {
  EnvSnapshot env = roomDefinedEnvironment(content, roomId);
  if (!records_->settings) return env;
  const Settings& settings = records_->settings->current();
  for (auto& [id, on] : env.lights) on = lightOn(settings, roomId, id);
  if (env.switches)
    for (auto& [id, on] : *env.switches) on = switchOn(settings, roomId, id);
  return env;
}

void GameInterface::roomOpened(RoomRuntime& room, const std::string& roomId) {
  roomId_ = roomId;
  // A room change takes the new room's lights, field of view and routines into the sheets.
  if (openSheet_ && *openSheet_ != "world" && *openSheet_ != "settings") closeSheet();
  applySettings(room, false);
  rebuildBar();
  refreshInfo();
}

void GameInterface::started() {
  Records& r = *records_;
  if (r.scripts) r.scripts->handle(Trigger::enter());
  r.storeLink = reviewAddress(host_.channel(), configuredStoreListings());
  std::time_t seconds = static_cast<std::time_t>(platform::epochMs() / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  r.review.start(host_, plainDateText(local));
  scheduleReview();
  r.tips.start(host_.storage(), loop_.now());
}

void GameInterface::click(const std::string& target) {
  Records& r = *records_;
  RoomRuntime* room = view_.room();
  if (!room || !r.settings) return;
  ClickToggles toggles = r.settings->clickObject(roomId_, target);
  if (toggles.light) room->callOperation("setLight", Json::array({toggles.light->first, toggles.light->second}));
  if (toggles.switchState)
    room->callOperation("setSwitch", Json::array({toggles.switchState->first, toggles.switchState->second}));
  if (toggles.light && openSheet_ == "lights") widgets_->refreshSheet = true;
  if (r.scripts) r.scripts->handle(Trigger::click(target));
}

// The record's choices, applied to the running room (and, after a reset, its lamps and switches).
void GameInterface::applySettings(RoomRuntime& room, bool withLights) {
  Records& r = *records_;
  if (!r.settings || !r.content) return;
  const Settings& settings = r.settings->current();
  const LoadedContent& content = *r.content;
  if (withLights) {
    const EnvSnapshot env = roomEnvironment(content, roomId_);
    for (const auto& [id, on] : env.lights) room.callOperation("setLight", Json::array({id, on}));
    if (env.switches)
      for (const auto& [id, on] : *env.switches) room.callOperation("setSwitch", Json::array({id, on}));
  }
  std::optional<double> clock;
  if (content.world) clock = presetInstant(platform::epochMs(), settings.time, content.world->location);
  room.setClock(clock);
  room.callOperation("setSeason", Json::array({settings.season == "now" ? Json() : Json(settings.season)}));
  Json weather;
  if (settings.weather == "custom" && settings.custom) {
    weather = weatherRecordJson(*settings.custom);
  } else if (settings.weather != "live" && settings.weather != "custom") {
    weather = settings.weather;
  }
  room.callOperation("setWeather", Json::array({weather}));
  room.callOperation("setOptics", Json::array({Json{{"fov", settings.fov ? Json(*settings.fov) : Json()},
                                                    {"turn", settings.turn},
                                                    {"smooth", settings.smooth},
                                                    {"centred", settings.centred}}}));
  r.music.setVolume(settings.music);
}

void GameInterface::reset() {
  Records& r = *records_;
  if (!r.settings) return;
  r.settings->reset();
  if (RoomRuntime* room = view_.room()) {
    applySettings(*room, true);
    room->callOperation("resetPlace", Json::array());
  }
  widgets_->refreshSheet = true;
}

void GameInterface::scheduleReview() {
  loop_.clearTimeout(reviewTimer_);
  reviewTimer_ = 0;
  if (!records_->review.running()) return;
  reviewTimer_ = loop_.setTimeout(ReviewPrompt::tickMs, [this] {
    reviewTimer_ = 0;
    records_->review.tick(visible_, openSheet_.has_value(), widgets_->tipShown);
    scheduleReview();
  });
}

// [SECTION] Info card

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
  if (!lastDateKey_.empty() && dateKey != lastDateKey_ && r.settings && r.content && r.content->world)
    room->setClock(presetInstant(now, r.settings->current().time, r.content->world->location));
  lastDateKey_ = dateKey;

  std::optional<RoomReport> report = room->report();
  if (!report) return;
  if (r.settings && r.settings->current().weather == "live") {
    r.liveWeather = report->weather;
    r.liveWeather->temperature = 0;
  }
  InfoSources sources{room->now(),     report->calendar, {},
                      report->weather, report->stage,    report->cat ? &*report->cat : nullptr};
  ui::InfoCardData info = infoRecord(r.texts, sources);
  if (info != r.info) {
    bool hadCard = r.info.has_value();
    r.info = info;
    widgets_->card.update(info);
    if (openSheet_ == "info") widgets_->refreshSheet = true;
    if (!hadCard && !landscape_) view_.relayout();
  }
}

// [SECTION] Bar and sheets

void GameInterface::toggleSheet(const std::string& id) {
  if (RoomRuntime* room = view_.room()) room->callOperation("unfocus", Json::array());
  if (openSheet_ == id) {
    if (widgets_->sheet) widgets_->sheet->requestClose(loop_.now());
    return;
  }
  openSheetNow(id);
}

void GameInterface::closeSheet() {
  widgets_->sheet.reset();
  widgets_->sheetContent = nullptr;
  openSheet_.reset();
  widgets_->bar->setOpenSheet(std::nullopt);
}

void GameInterface::share() {
  Records& r = *records_;
  std::string text = r.texts.t("settings.shareText", {{"url", options_.siteUrl + "/"}});
  std::string result = host_.share(text);
  setShareNote(result == "shared" ? std::nullopt : std::optional<std::string>(result));
}

void GameInterface::setShareNote(std::optional<std::string> note) {
  shareNote_ = std::move(note);
  widgets_->refreshSheet = true;
  loop_.clearTimeout(shareTimer_);
  shareTimer_ = 0;
  if (!shareNote_) return;
  shareTimer_ = loop_.setTimeout(shareNoteMs, [this] {
    shareTimer_ = 0;
    shareNote_.reset();
    widgets_->refreshSheet = true;
  });
}

// [SECTION] Automation

void GameInterface::describe(Json& state) const {
  const Records& r = *records_;
  state["save"] = r.scripts ? Json::parse(saveText(r.scripts->save())) : Json();
  state["sheet"] = openSheet_ ? Json(*openSheet_) : Json();
  // Where the interface's pieces are, for drivers that press them as a user would.
  auto box = [](const ui::Rect& rect) {
    return Json{{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
  };
  const Widgets& w = *widgets_;
  state["sheetBox"] = w.sheet ? box(w.sheet->sheet()) : Json();
  Json bar = Json::object();
  for (const char* id : {"lights", "info", "advanced", "home", "world", "settings"})
    if (const ui::Button* button = w.bar->button(id))
      bar[id] = Json{{"box", box(button->bounds())}, {"enabled", button->enabled}};
  state["bar"] = ready() ? bar : Json();
  state["tipBox"] = w.tipShown && w.tip ? box(w.tip->bounds()) : Json();
  state["tip"] = r.tips.current() ? Json(*r.tips.current()) : Json();
  state["settings"] = r.settings ? settingsJson(r.settings->current()) : Json();
  if (r.info) {
    state["info"] = Json{{"time", r.info->time},       {"date", r.info->date}, {"temperature", r.info->temperature},
                         {"weather", r.info->weather}, {"icon", r.info->icon}, {"cat", r.info->cat}};
  } else {
    state["info"] = nullptr;
  }
  state["music"] = Json{{"volume", r.music.volume()}, {"playing", r.music.playing()}};
}

}  // namespace nook
