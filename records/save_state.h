// The save record "nook.save": the room the player is in and the story flags and items the
// room scripts produced. Read once at start (anything unusable gives a fresh save, silently)
// and written after every handled trigger.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nook {

class Host;

inline constexpr std::string_view saveKey = "nook.save";

struct SaveState {
  int version = 1;  // always 1
  std::string room;
  std::vector<std::string> flags;  // in the order they were set
  std::vector<std::string> items;  // in the order they were given

  bool operator==(const SaveState&) const = default;
};

SaveState freshSave(std::string startRoom);

// The stored save when it is a record with `version` exactly 1, a text `room` naming one of
// `roomIds`, and lists `flags` and `items`; otherwise a fresh save in `startRoom`. List
// elements that are not texts are dropped: they could never match a flag or item name.
SaveState loadSave(Host& host, const std::string& startRoom, const std::vector<std::string>& roomIds);

// The record as stored: {"version":1,"room":...,"flags":[...],"items":[...]}.
std::string saveText(const SaveState& save);

// Whether the host stored it.
bool writeSave(Host& host, const SaveState& save);

}  // namespace nook
