// The members of GameInterface, kept out of its header so that the records and widgets it
// owns are not everyone's includes. Only the interface's own source files include this.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "environment/weather_state.h"
#include "host/host.h"
#include "interface/sky_place.h"
#include "interface/storage_notices.h"
#include "records/review_prompt.h"
#include "records/settings.h"
#include "records/tips.h"
#include "room/room_scripts.h"
#include "ui/bottom_sheet.h"
#include "ui/info_card.h"
#include "ui/localisation.h"
#include "ui/music_player.h"
#include "ui/page_pattern.h"
#include "ui/rgba_image.h"
#include "ui/speech_and_tip.h"
#include "ui/texture.h"
#include "ui/tool_bar.h"
#include "ui/widget.h"

namespace nook {

struct LoadedContent;

struct GameInterface::Records {
  Records(const SignalBus& bus, ui::TrackOpener track, std::unique_ptr<platform::AudioOutput> audio)
      : tips(bus), music(std::move(track), std::move(audio)) {}

  std::shared_ptr<const LoadedContent> content;
  ui::Localisation texts;
  std::optional<RoomScripts> scripts;
  Tips tips;
  StorageNotices notices;
  double troubleCheckedMs = -1e300;  // when the storage was last asked about trouble
  ReviewPrompt review;
  ui::MusicPlayer music;
  std::string storeLink;
  std::optional<ui::InfoCardData> info;
  // The last live weather (its temperature dropped): where custom edits start from.
  std::optional<WeatherState> liveWeather;
};

struct GameInterface::Widgets {
  Widgets() : card(ui::InfoCardData{}) {}

  ui::ToolBar* bar = nullptr;  // owned by barRoot
  std::unique_ptr<ui::WidgetRoot> barRoot;
  ui::InfoCard card;
  // The tip card for `tipId` (a tip's id or a storage notice's text key), made when it becomes
  // current.
  std::unique_ptr<ui::WidgetRoot> tipRoot;
  ui::TipCard* tip = nullptr;
  std::optional<std::string> tipId;
  bool tipShown = false;
  std::optional<ui::BottomSheet> sheet;
  ui::Widget* sheetContent = nullptr;  // owned by the sheet
  bool refreshSheet = false;           // the open sheet shows state that changed
  bool sheetClosed = false;            // the sheet reported its close during tick()
  bool pointerOnInterface = false;     // the press being followed began on the interface
};

// The page pattern behind the picture, on the GPU.
struct GameInterface::Dots {
  ui::Texture texture{ui::pagePattern(), ui::TextureWrap::repeat};
};

}  // namespace nook
