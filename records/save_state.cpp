// Reading and writing the save record.
#include "records/save_state.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/json.h"
#include "core/json_read.h"
#include "host/host.h"

namespace nook {

namespace {
// Elements that are not texts are skipped, and the rest keep their order.
std::vector<std::string> textsOf(const Json& list) {
  std::vector<std::string> texts;
  for (const Json& element : list)
    if (element.is_string()) texts.push_back(element.get<std::string>());
  return texts;
}

}  // namespace

SaveState freshSave(std::string startRoom) { return SaveState{1, std::move(startRoom), {}, {}}; }

// Every failed check returns a fresh save in startRoom, and the stored text is left as it was.
// version must equal the number 1, so 1.0 passes while "1" or 2 do not. A room id missing from
// roomIds, such as a room the bundle no longer has, also starts afresh.
SaveState loadSave(Host& host, const std::string& startRoom, const std::vector<std::string>& roomIds) {
  const std::optional<std::string> stored = host.storage().read(saveKey);
  if (!stored) return freshSave(startRoom);
  const std::optional<Json> parsed = parseJsonLimited(*stored);
  if (!parsed || !parsed->is_object()) return freshSave(startRoom);
  const Json& value = *parsed;
  const auto version = value.find("version");
  const auto room = value.find("room");
  const auto flags = value.find("flags");
  const auto items = value.find("items");
  if (version == value.end() || !version->is_number() || version->get<double>() != 1) return freshSave(startRoom);
  if (room == value.end() || !room->is_string()) return freshSave(startRoom);
  if (flags == value.end() || !flags->is_array() || items == value.end() || !items->is_array())
    return freshSave(startRoom);
  std::string roomId = room->get<std::string>();
  if (std::find(roomIds.begin(), roomIds.end(), roomId) == roomIds.end()) return freshSave(startRoom);
  return SaveState{1, std::move(roomId), textsOf(*flags), textsOf(*items)};
}

std::string saveText(const SaveState& save) {
  return Json{{"version", save.version}, {"room", save.room}, {"flags", save.flags}, {"items", save.items}}.dump();
}

// Returns the storage's answer; nothing here retries or reports a failed write.
bool writeSave(Host& host, const SaveState& save) { return host.storage().write(saveKey, saveText(save)); }

}  // namespace nook
