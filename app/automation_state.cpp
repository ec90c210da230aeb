// The automation snapshot's fields, one group per part of the program.
#include "app/automation_state.h"

#include <string>

#include "core/numbers.h"
#include "records/save_state.h"
#include "records/settings.h"
#include "room/room_signals.h"

namespace nook {

namespace {
// An empty text becomes JSON null, so an unset boot source or version reads as null rather than as
// an empty string.
Json textOrNull(const std::string& text) { return text.empty() ? Json() : Json(text); }

Json windJson(const Wind& wind) { return Json{{"speed", wind.speed}, {"from", wind.from}}; }

Json weatherJson(const WeatherState& weather) {
  return Json{{"cover", weather.cover},
              {"clouds", weather.clouds},
              {"precip", weather.precip},
              {"intensity", weather.intensity},
              {"fog", weather.fog},
              {"temperature", weather.temperature},
              {"snowCover", weather.snowCover},
              {"wind", windJson(weather.wind)}};
}

Json boxJson(const ui::Rect& rect) {
  return Json{{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
}

// timeScale is written whenever a room exists. The view, weather and cat fields need a report;
// without one they keep the nulls that automationState set.
void describeRoom(const RoomRuntime& room, Json& state) {
  state["timeScale"] = room.timeScale();
  const std::optional<RoomReport> report = room.report();
  if (!report) return;
  const ViewReadout& view = report->view;
  // The angles are converted with degrees() before they are published, matching the degrees that
  // requests use.
  state["yaw"] = degrees(view.yaw);
  state["yawTarget"] = degrees(view.yawTarget);
  state["pitch"] = degrees(view.pitch);
  state["pitchTarget"] = degrees(view.pitchTarget);
  state["maxPitch"] = degrees(view.maxPitch);
  // The eye's second floor coordinate is published under the name "z".
  state["eye"] = Json{{"x", view.eye.x}, {"z", view.eye.y}};
  state["screen"] = Json{{"width", report->picture.x}, {"height", report->picture.y}};
  state["focal"] = view.focal;
  state["env"] = envRecord(report->env);
  state["season"] = report->season ? Json(*report->season) : Json();
  state["wind"] = windJson(report->weather.wind);
  state["weather"] = weatherJson(report->weather);
  // cat() is called only when hasCat() is true; otherwise the field is null.
  state["cat"] = room.room().hasCat() ? catJson(room.room().cat()) : Json();
}

void describeInterface(const InterfaceReadout& readout, Json& state) {
  // The save is written out by saveText and parsed back, so the snapshot carries it as nested JSON
  // rather than as a string.
  state["save"] = readout.save ? Json::parse(saveText(*readout.save)) : Json();
  state["sheet"] = readout.sheet ? Json(*readout.sheet) : Json();
  state["sheetBox"] = readout.sheetBox ? boxJson(*readout.sheetBox) : Json();
  // Control boxes are keyed by name and listed only while a sheet is present; otherwise
  // sheetControls is null. If a name repeats, the last box wins.
  if (readout.sheet) {
    Json controls = Json::object();
    for (const ui::NamedBox& control : readout.sheetControls) controls[control.name] = boxJson(control.box);
    state["sheetControls"] = std::move(controls);
  } else {
    state["sheetControls"] = nullptr;
  }
  if (readout.bar) {
    Json bar = Json::object();
    // Buttons are keyed by id, each with its box and enabled flag. If an id repeats, the last one
    // is kept.
    for (const BarButtonReadout& button : *readout.bar)
      bar[button.id] = Json{{"box", boxJson(button.box)}, {"enabled", button.enabled}};
    state["bar"] = std::move(bar);
  } else {
    state["bar"] = nullptr;
  }
  state["tipBox"] = readout.tipBox ? boxJson(*readout.tipBox) : Json();
  state["tip"] = readout.tip ? Json(*readout.tip) : Json();
  state["notice"] = readout.notice ? Json(*readout.notice) : Json();
  state["settings"] = readout.settings ? settingsJson(*readout.settings) : Json();
  if (const std::optional<ui::InfoCardData>& info = readout.info) {
    state["info"] = Json{{"time", info->time},       {"date", info->date}, {"temperature", info->temperature},
                         {"weather", info->weather}, {"icon", info->icon}, {"cat", info->cat}};
  } else {
    state["info"] = nullptr;
  }
  state["music"] = Json{{"volume", readout.musicVolume}, {"playing", readout.musicPlaying}};
}
}  // namespace

// activity is filled only when there is a step, and then it appears both inside step and at the
// top level. With no step, both are null.
Json catJson(const CatSnapshot& cat) {
  Json step = nullptr;
  Json activity = nullptr;
  if (cat.step) {
    step = {{"type", std::string(stepTypeName(*cat.step))}};
    if (cat.activity) {
      activity = std::string(actName(*cat.activity));
      step["activity"] = activity;
    }
  }
  // pos is a three-number array, while eye and the boxes use named fields.
  return {{"routine", std::string(routineName(cat.routine))},
          {"surface", cat.surface},
          {"step", step},
          {"activity", activity},
          {"pos", {cat.pos.x, cat.pos.y, cat.pos.z}},
          {"heading", cat.heading},
          {"energy", cat.energy}};
}

Json automationState(const RootView& view, const GameInterface* interface) {
  const BootState& boot = view.boot();
  // Each room key, and save, starts as null so the snapshot carries them before any room exists.
  // describeRoom and describeInterface overwrite whichever ones they can fill.
  Json state{{"phase", bootPhaseName(boot.phase)},
             {"source", textOrNull(boot.source)},
             {"version", textOrNull(boot.version)},
             {"said", view.said()},
             {"save", nullptr},
             {"env", nullptr},
             {"yaw", nullptr},
             {"yawTarget", nullptr},
             {"pitch", nullptr},
             {"pitchTarget", nullptr},
             {"maxPitch", nullptr},
             {"eye", nullptr},
             {"screen", nullptr},
             {"focal", nullptr},
             {"season", nullptr},
             {"wind", nullptr},
             {"weather", nullptr},
             {"timeScale", nullptr},
             {"cat", nullptr}};
  if (const RoomRuntime* room = view.room()) describeRoom(*room, state);
  // Interface fields are written only when an interface was given.
  if (interface) describeInterface(interface->readout(), state);
  return state;
}

}  // namespace nook
