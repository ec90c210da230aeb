// The room members of automation: JSON arguments in, typed calls on the room, JSON out.
#include "app/automation_room.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "app/automation.h"
#include "app/room_arguments.h"
#include "cat/random_source.h"
#include "core/number_text.h"
#include "core/numbers.h"
#include "room/room_signals.h"

namespace nook {

WeatherChoice weatherChoiceArg(const Json& value) {
  if (value.is_null()) return LiveWeather{};
  if (value.is_string()) return PresetWeather{value.get<std::string>()};
  if (!value.is_object()) throw std::runtime_error("setWeather needs a preset name, a weather record or null");
  WeatherOverride out;
  auto number = [&](const char* key, std::optional<double>& field) {
    if (value.contains(key) && value[key].is_number()) field = value[key].get<double>();
  };
  auto text = [&](const char* key, std::optional<std::string>& field) {
    if (value.contains(key) && value[key].is_string()) field = value[key].get<std::string>();
  };
  number("cover", out.cover);
  text("clouds", out.clouds);
  text("precip", out.precip);
  number("intensity", out.intensity);
  number("fog", out.fog);
  number("snowCover", out.snowCover);
  number("windSpeed", out.windSpeed);
  number("windFrom", out.windFrom);
  return out;
}

view::ViewSettings opticsArg(const Json& value) {
  view::ViewSettings settings;
  if (!value.is_object()) return settings;
  if (value.contains("fov") && value["fov"].is_number()) settings.fov = value["fov"].get<double>();
  settings.turn = value.value("turn", settings.turn);
  settings.smooth = value.value("smooth", settings.smooth);
  settings.centred = value.value("centred", settings.centred);
  return settings;
}

namespace {
struct RoomMember {
  std::string_view name;
  RoomMemberCall call;
};

// Each member reads its arguments in order, so the first bad one is the one reported.
const RoomMember roomMembers[] = {
    // The frame loop
    {"setTimeScale",
     [](RoomRuntime& room, const Json& args) -> Json {
       room.setTimeScale(numberArg(args, 0, "setTimeScale"));
       return nullptr;
     }},
    {"advance",
     [](RoomRuntime& room, const Json& args) -> Json {
       room.advance(numberArg(args, 0, "advance"));
       return nullptr;
     }},
    {"advanceUntil",
     [](RoomRuntime& room, const Json& args) -> Json {
       const std::string kind = textArg(args, 0, "advanceUntil");
       const Json fields = fieldsArg(args, 1, "advanceUntil");
       const double seconds = numberArg(args, 2, "advanceUntil");
       // Matched as the bus's `next` matches: by the signal the event becomes.
       std::optional<CatEvent> found = room.advanceUntil(
           [&](const CatEvent& event) { return signalMatches(catSignal(event), kind, fields); }, seconds);
       if (!found) {
         throw std::runtime_error("no " + kind + " " + fields.dump() + " within " + numberText(seconds) +
                                  "s of cat time");
       }
       return catSignal(*found);
     }},
    {"showCat",
     [](RoomRuntime& room, const Json& args) -> Json {
       room.showCat(flagArg(args, 0, "showCat"));
       return nullptr;
     }},
    {"freezeCat",
     [](RoomRuntime& room, const Json& args) -> Json {
       room.pause(flagArg(args, 0, "freezeCat"));
       return nullptr;
     }},
    {"pointOf",
     [](RoomRuntime& room, const Json& args) -> Json {
       std::optional<ScreenPoint> point = room.pointOf(textArg(args, 0, "pointOf"));
       if (!point) return nullptr;
       return Json{{"x", point->x}, {"y", point->y}};
     }},
    {"pixels", [](RoomRuntime& room, const Json&) -> Json { return room.pixels(); }},
    {"setClock",
     [](RoomRuntime& room, const Json& args) -> Json {
       if (arg(args, 0).is_null()) {
         room.setClock(std::nullopt);
       } else {
         room.setClock(parseDateText(textArg(args, 0, "setClock")));
       }
       return nullptr;
     }},
    // Lamps, season, weather
    {"setLamp",
     [](RoomRuntime& room, const Json& args) -> Json {
       room.room().setLight("desk", flagArg(args, 0, "setLamp"));
       return nullptr;
     }},
    {"setLight",
     [](RoomRuntime& room, const Json& args) -> Json {
       const std::string id = textArg(args, 0, "setLight");
       room.room().setLight(id, flagArg(args, 1, "setLight"));
       return nullptr;
     }},
    {"setSeason",
     [](RoomRuntime& room, const Json& args) -> Json {
       std::optional<std::string> pin;
       if (!arg(args, 0).is_null()) pin = textArg(args, 0, "setSeason");
       room.room().setSeason(pin);
       return nullptr;
     }},
    {"setWeather",
     [](RoomRuntime& room, const Json& args) -> Json {
       room.room().setWeather(weatherChoiceArg(arg(args, 0)));
       return nullptr;
     }},
    {"setWind",
     [](RoomRuntime& room, const Json& args) -> Json {
       const double speed = numberArg(args, 0, "setWind");
       room.room().setWind(speed, numberArg(args, 1, "setWind"));
       return nullptr;
     }},
    // The viewer
    {"setOptics",
     [](RoomRuntime& room, const Json& args) -> Json {
       room.room().setOptics(opticsArg(arg(args, 0)));
       return nullptr;
     }},
    {"focus",
     [](RoomRuntime& room, const Json& args) -> Json {
       room.room().focus(textArg(args, 0, "focus"));
       return nullptr;
     }},
    {"look",
     [](RoomRuntime& room, const Json& args) -> Json {
       const double yaw = numberArg(args, 0, "look");
       room.room().look(radians(yaw), radians(numberArg(args, 1, "look")));
       return nullptr;
     }},
    {"walkTo",
     [](RoomRuntime& room, const Json& args) -> Json {
       const double x = numberArg(args, 0, "walkTo");
       room.room().walkTo({x, numberArg(args, 1, "walkTo")});
       return nullptr;
     }},
    {"setEye",
     [](RoomRuntime& room, const Json& args) -> Json {
       const double x = numberArg(args, 0, "setEye");
       room.room().setEye({x, numberArg(args, 1, "setEye")});
       return nullptr;
     }},
    // The cat: a room without one refuses before reading the arguments.
    {"request",
     [](RoomRuntime& room, const Json& args) -> Json {
       room.room().requireCat("request");
       room.room().request(textArg(args, 0, "request"));
       return nullptr;
     }},
    {"placeCat",
     [](RoomRuntime& room, const Json& args) -> Json {
       room.room().requireCat("placeCat");
       const std::string place = textArg(args, 0, "placeCat");
       room.room().placeCat(place, textArg(args, 1, "placeCat"));
       return nullptr;
     }},
    {"resetCat",
     [](RoomRuntime& room, const Json& args) -> Json {
       room.room().requireCat("resetCat");
       const Json& seed = arg(args, 0);
       room.room().resetCat(seedFromNumber(seed.is_number() ? seed.get<double>() : 0));
       return nullptr;
     }},
};
}  // namespace

RoomMemberCall roomMember(std::string_view name) {
  for (const RoomMember& member : roomMembers)
    if (member.name == name) return member.call;
  return nullptr;
}

}  // namespace nook
