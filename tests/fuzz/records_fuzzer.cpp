// Stored records as the store file may hold them: reading never throws, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "records/review_prompt.h"
#include "records/save_state.h"
#include "records/settings.h"
#include "records/tips.h"
#include "tests/support/memory_host.h"

namespace {

// The smallest content the readers need: one room whose desk light is switched by lamp and whose
// fuse switch is locked, one season, and one clear preset that is also the initial weather.
struct Bundle {
  nook::OrderedMap<nook::RoomDefinition> rooms;
  nook::WorldDefinition world;
  Bundle() {
    nook::RoomDefinition nook;
    nook.lights.emplace_back("desk", nook::LightDefinition{.switchId = "lamp"});
    nook.switches.emplace_back("fuse", nook::SwitchDefinition{.objects = {"fuse"}, .locked = true});
    rooms.emplace_back("nook", nook);
    world.seasons = {nook::SeasonDefinition{.name = "summer"}};
    world.weather.initial = "clear";
    world.weather.presets.emplace_back("clear", nook::WeatherPreset{});
  }
};

}  // namespace

// The first byte picks the reader and the remaining bytes are the stored text. The bundle, view
// and defaults are static, so they are built once for all inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const Bundle bundle;
  static const nook::SettingsBundle view{bundle.rooms, &bundle.world};
  static const nook::Settings defaults = nook::defaultSettings(view);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  nook::testing::MemoryHost host;
  switch (data[0] % 4) {
    case 0:
      host.memory.values["nook.save"] = text;
      // nook is the only room offered, so whatever the save holds, it must load into that room.
      if (nook::loadSave(host, "nook", {"nook"}).room != "nook") __builtin_trap();
      break;
    case 1: {
      host.memory.values["nook.settings"] = text;
      const nook::Settings settings = nook::readSettings(host, defaults, view);
      if (nook::switchOn(settings, "nook", "fuse")) __builtin_trap();  // a locked switch stays off
      // Writing back the settings that were just read must also succeed without throwing.
      nook::writeSettings(host, settings);
      break;
    }
    case 2: nook::learntTipsFrom(text); break;
    default: nook::reviewRecordFrom(&text); break;
  }
  return 0;
}
