// The root view's hooks and the records behind them: what happens when a bundle starts, a room
// opens or an object of it is double-tapped.
#include <ctime>

#include "content/bundle_loader.h"
#include "core/result.h"
#include "host/host.h"
#include "host/store_review.h"
#include "interface/game_interface.h"
#include "interface/game_interface_parts.h"
#include "interface/info_record.h"

namespace nook {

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
  choices_->start(candidate.content);
  rebuildBar();
  return room;
}

std::optional<EnvSnapshot> GameInterface::roomEnvironment(const std::string& roomId) const {
  return choices_->roomEnvironment(roomId);
}

void GameInterface::roomOpened(RoomRuntime& room, const std::string& roomId) {
  // A room change takes the new room's lights, field of view and routines into the sheets.
  if (openSheet_ && *openSheet_ != "world" && *openSheet_ != "settings") closeSheet();
  choices_->roomOpened(room, roomId);
  // The room's double taps come here, for as long as the interface lives.
  room.room().onClick([this, alive = std::weak_ptr<int>(alive_)](const std::string& target) {
    if (!alive.expired()) click(target);
  });
  rebuildBar();
  refreshInfo();
}

void GameInterface::entered() {
  if (records_->scripts) records_->scripts->handle(Trigger::enter());
}

void GameInterface::started() {
  Records& r = *records_;
  r.storeLink = reviewAddress(host_.channel(), configuredStoreListings());
  std::time_t seconds = static_cast<std::time_t>(platform::epochMs() / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  r.review.start(host_, plainDateText(local));
  scheduleReview();
  r.tips.start(host_.storage(), loop_.now());
}

void GameInterface::click(const std::string& target) {
  try {
    choices_->clickObject(target);
    if (records_->scripts) records_->scripts->handle(Trigger::click(target));
  } catch (...) {
    report_(caughtError("an unknown error stopped the boot").message);
  }
}

void GameInterface::showChoice(Choices::Shown shown) {
  if (shown == Choices::Shown::lights && openSheet_ != "lights") return;
  widgets_->refreshSheet = true;
  if (shown == Choices::Shown::place) refreshInfo();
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

}  // namespace nook
