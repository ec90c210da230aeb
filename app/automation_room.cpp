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
#include "room/frame_step.h"
#include "room/room_signals.h"

namespace nook {

namespace {
// The ranges are wide enough for any real use and narrow enough that nothing downstream
// overflows or turns non-finite: a room is metres across, a window a few thousand pixels.
const NumberRange inspectionSeconds{"a number of seconds", 0, maxInspectionSeconds};
// Each frame runs about timeScale x 3 cat updates; a hundredfold speed-up keeps frames cheap.
const NumberRange timeScales{"a time scale", 0, 100};
// Bounds the weather's cover, intensity, fog and snow cover, each from 0 to 1.
const NumberRange fractions{"a fraction", 0, 1};
const NumberRange windSpeeds{"a wind speed", 0, 100};
const NumberRange bearings{"a bearing in degrees", -360, 360};
// A hundred turns either way: the yaw target is kept unwrapped, so this bounds its growth.
const NumberRange yaws{"a yaw in degrees", -36000, 36000};
const NumberRange pitches{"a pitch in degrees", -90, 90};
const NumberRange floorCoordinates{"a floor coordinate", -50000, 50000};
const NumberRange fieldsOfView{"a field of view in degrees", 1, 179};
const NumberRange turns{"a turn factor", -100, 100};
const NumberRange smoothings{"a smoothing time", 0, 10};
const NumberRange seeds{"a seed", 0, 4294967295.0};

// A record's number field within `range`; a field of another type is left out, as before.
void numberField(const Json& record, const char* key, const NumberRange& range, const std::string& call,
                 std::optional<double>& field) {
  // Only a present numeric field is range-checked and stored. A missing field, or one of another
  // type (null included), leaves `field` as it was, empty unless set before.
  if (record.contains(key) && record[key].is_number())
    field = checkedNumber(record[key].get<double>(), range, call, key);
}
}  // namespace

// Chooses by the JSON kind: null for the live weather, a string for a named preset, an object for
// an override. Any other kind throws.
WeatherChoice weatherChoiceArg(const Json& value) {
  if (value.is_null()) return LiveWeather{};
  if (value.is_string()) return PresetWeather{value.get<std::string>()};
  if (!value.is_object()) throw std::runtime_error("setWeather needs a preset name, a weather record or null");
  // Each field of the override is read on its own, so a record may set only some of them. Text
  // fields of another type are ignored, like number fields.
  WeatherOverride out;
  auto number = [&](const char* key, const NumberRange& range, std::optional<double>& field) {
    numberField(value, key, range, "setWeather", field);
  };
  auto text = [&](const char* key, std::optional<std::string>& field) {
    if (value.contains(key) && value[key].is_string()) field = value[key].get<std::string>();
  };
  number("cover", fractions, out.cover);
  text("clouds", out.clouds);
  text("precip", out.precip);
  number("intensity", fractions, out.intensity);
  number("fog", fractions, out.fog);
  number("snowCover", fractions, out.snowCover);
  number("windSpeed", windSpeeds, out.windSpeed);
  number("windFrom", bearings, out.windFrom);
  return out;
}

view::ViewSettings opticsArg(const Json& value) {
  view::ViewSettings settings;
  // A value that is not an object, null included, gives the default settings rather than an error.
  if (!value.is_object()) return settings;
  // fov goes through numberField, so a null fov, or one of any non-number type, leaves it unset
  // instead of failing.
  numberField(value, "fov", fieldsOfView, "setOptics", settings.fov);
  // Unlike fov, these have no "the room's own" to fall back to, so another type is refused.
  auto number = [&](const char* key, const NumberRange& range, double& field) {
    if (!value.contains(key)) return;
    if (!value[key].is_number()) throw std::runtime_error(std::string("setOptics needs a number as ") + key);
    field = checkedNumber(value[key].get<double>(), range, "setOptics", key);
  };
  number("turn", turns, settings.turn);
  number("smooth", smoothings, settings.smooth);
  if (value.contains("centred")) {
    if (!value["centred"].is_boolean()) throw std::runtime_error("setOptics needs true or false as centred");
    settings.centred = value["centred"].get<bool>();
  }
  return settings;
}

namespace {
// Pairs a member's request name with the function that runs it. roomMember searches these pairs by
// name.
struct RoomMember {
  std::string_view name;
  RoomMemberCall call;
};

// Each member reads its arguments in order, so the first bad one is the one reported.
const RoomMember roomMembers[] = {
    // The frame loop
    {"setTimeScale",
     [](RoomRuntime& room, const Json& args) -> Json {
       // Scales run from 0 to 100, so by timeScales' note a frame runs at most about 300 cat
       // updates.
       room.setTimeScale(numberArg(args, 0, "setTimeScale", timeScales));
       return nullptr;
     }},
    {"advance",
     [](RoomRuntime& room, const Json& args) -> Json {
       room.advance(numberArg(args, 0, "advance", inspectionSeconds));
       return nullptr;
     }},
    {"advanceUntil",
     [](RoomRuntime& room, const Json& args) -> Json {
       // All three arguments are read before anything advances, so a bad one fails without moving
       // the room's time.
       const std::string kind = textArg(args, 0, "advanceUntil");
       const Json fields = fieldsArg(args, 1, "advanceUntil");
       const double seconds = numberArg(args, 2, "advanceUntil", inspectionSeconds);
       // Matched as the bus's `next` matches: by the signal the event becomes.
       std::optional<CatEvent> found = room.advanceUntil(
           [&](const CatEvent& event) { return signalMatches(catSignal(event), kind, fields); }, seconds);
       // Nothing matching within the given cat seconds is an error, and its text repeats the kind,
       // the fields and the limit. A match is answered as the signal the event became.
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
       std::optional<WindowPoint> point = room.pointOf(textArg(args, 0, "pointOf"));
       // An empty answer from pointOf is sent back as JSON null rather than as a failure.
       if (!point) return nullptr;
       return Json{{"x", point->x}, {"y", point->y}};
     }},
    {"pixels", [](RoomRuntime& room, const Json&) -> Json { return room.pixels(); }},
    {"setClock",
     [](RoomRuntime& room, const Json& args) -> Json {
       // null passes nullopt to the room. Any other value must be a date text, converted by
       // parseDateText to ms since 1970.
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
       // setLamp is setLight with the fixed id "desk".
       room.room().setLight("desk", flagArg(args, 0, "setLamp"));
       return nullptr;
     }},
    {"setLight",
     [](RoomRuntime& room, const Json& args) -> Json {
       // The id is read into a local before the flag is read. The order in which a call's
       // arguments are evaluated is unspecified in C++, and this keeps the first bad argument the
       // one reported. setSwitch, setWind, look, walkTo, setEye and placeCat do the same.
       const std::string id = textArg(args, 0, "setLight");
       room.room().setLight(id, flagArg(args, 1, "setLight"));
       return nullptr;
     }},
    {"setSwitch",
     [](RoomRuntime& room, const Json& args) -> Json {
       const std::string id = textArg(args, 0, "setSwitch");
       room.room().setSwitch(id, flagArg(args, 1, "setSwitch"));
       return nullptr;
     }},
    {"setSeason",
     [](RoomRuntime& room, const Json& args) -> Json {
       std::optional<std::string> pin;
       // A null first argument leaves the pin empty. Anything else must be text.
       if (!arg(args, 0).is_null()) pin = textArg(args, 0, "setSeason");
       room.room().setSeason(pin);
       return nullptr;
     }},
    {"setWeather",
     [](RoomRuntime& room, const Json& args) -> Json {
       // The raw value goes to weatherChoiceArg, which applies its own type rule.
       room.room().setWeather(weatherChoiceArg(arg(args, 0)));
       return nullptr;
     }},
    {"setWind",
     [](RoomRuntime& room, const Json& args) -> Json {
       const double speed = numberArg(args, 0, "setWind", windSpeeds);
       room.room().setWind(speed, numberArg(args, 1, "setWind", bearings));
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
       const double yaw = numberArg(args, 0, "look", yaws);
       // Yaw within ±36000 degrees and pitch within ±90 are converted to radians before they reach
       // the room.
       room.room().look(radians(yaw), radians(numberArg(args, 1, "look", pitches)));
       return nullptr;
     }},
    {"walkTo",
     [](RoomRuntime& room, const Json& args) -> Json {
       const double x = numberArg(args, 0, "walkTo", floorCoordinates);
       // Both floor coordinates are bounded by ±50000, and x is read first.
       room.room().walkTo({x, numberArg(args, 1, "walkTo", floorCoordinates)});
       return nullptr;
     }},
    {"setEye",
     [](RoomRuntime& room, const Json& args) -> Json {
       const double x = numberArg(args, 0, "setEye", floorCoordinates);
       room.room().setEye({x, numberArg(args, 1, "setEye", floorCoordinates)});
       return nullptr;
     }},
    // The cat: a room without one refuses before reading the arguments.
    {"request",
     [](RoomRuntime& room, const Json& args) -> Json {
       // Because the cat check comes first, a room without a cat reports that, even when the
       // arguments are also wrong.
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
       // A null seed counts as 0. Other seeds are numbers from 0 to 4294967295, passed through
       // seedFromNumber.
       const double seed = arg(args, 0).is_null() ? 0 : numberArg(args, 0, "resetCat", seeds);
       room.room().resetCat(seedFromNumber(seed));
       return nullptr;
     }},
};
}  // namespace

// A linear search that returns the first entry whose name matches. Null tells Automation::call
// that no room member has this name, and call then throws "unknown call".
RoomMemberCall roomMember(std::string_view name) {
  for (const RoomMember& member : roomMembers)
    if (member.name == name) return member.call;
  return nullptr;
}

}  // namespace nook
