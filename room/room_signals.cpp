// Typed events of the room's pieces turned into the bus's JSON signals.
#include "room/room_signals.h"

#include <string>

#include "core/numbers.h"

namespace nook {

namespace {
// This merges the lambdas below into one visitor whose overloads cover every alternative given to
// std::visit.
template <class... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};
// Clang before 17 does not deduce an aggregate's template arguments by itself.
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

Json statesJson(const OrderedMap<bool>& states) {
  Json out = Json::object();
  // Ids appear in the map's iteration order, each with its bool.
  for (const auto& [id, on] : states) out[id] = on;
  return out;
}

// Rounding happens at thousandths of a degree: 0.5 rad is 28.6479 degrees, which becomes 28648 and
// then 28.648.
double roundedDegrees(double radiansValue) { return roundHalfUp(degrees(radiansValue) * 1000) / 1000; }

// Absent text becomes JSON null, not an empty string.
Json textOrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }
}  // namespace

Json envRecord(const EnvSnapshot& env) {
  return Json{{"time", env.time},
              {"lights", statesJson(env.lights)},
              {"switches", env.switches ? statesJson(*env.switches) : Json()}};
}

Signal catSignal(const CatEvent& event) {
  return std::visit(Overloaded{
                        [](const RoutineStarted& e) {
                          return Signal{{"kind", "routine"}, {"name", std::string(routineName(e.routine))}};
                        },
                        [](const StepStarted& e) {
                          // "activity" is null for a step without one.
                          return Signal{{"kind", "step"},
                                        {"type", std::string(stepTypeName(e.type))},
                                        {"activity", e.activity ? Json(std::string(actName(*e.activity))) : Json()},
                                        {"surface", e.surface}};
                        },
                        [](const CatLanded& e) {
                          return Signal{{"kind", "landed"}, {"surface", e.surface}};
                        },
                    },
                    event);
}

Signal viewerSignal(const view::ViewerEvent& event) {
  return std::visit(
      Overloaded{
          [](const view::FocusReached& e) {
            return Signal{{"kind", "focus"}, {"target", textOrNull(e.target)}};
          },
          [](const view::ViewSettled& e) {
            // Orbit is the only viewer signal with angles, so only it is rounded.
            return Signal{{"kind", "orbit"}, {"yaw", roundedDegrees(e.yaw)}, {"pitch", roundedDegrees(e.pitch)}};
          },
          [](const view::ObjectClicked& e) {
            return Signal{{"kind", "click"}, {"target", e.target}};
          },
          [](const view::SeatTaken& e) {
            return Signal{{"kind", "seated"}, {"seat", e.seat}};
          },
          [](const view::SeatLeft&) {
            return Signal{{"kind", "stood"}};
          },
          [](const view::WalkArrived&) {
            return Signal{{"kind", "arrived"}};
          },
          [](const view::HomeReached&) {
            return Signal{{"kind", "home"}};
          },
          [](const view::WalkBlocked& e) {
            return Signal{{"kind", "blocked"}, {"by", e.by}};
          },
          [](const view::WritingChanged& e) {
            return Signal{{"kind", "writing"}, {"on", e.on}};
          },
      },
      event);
}

std::optional<Signal> environmentSignal(const EnvironmentEvent& event) {
  if (const auto* env = std::get_if<EnvChanged>(&event)) {
    // The "env" signal lays the record's three fields beside "kind" instead of nesting them.
    Json fields = envRecord(env->env);
    return Signal{
        {"kind", "env"}, {"time", fields["time"]}, {"lights", fields["lights"]}, {"switches", fields["switches"]}};
  }
  if (const auto* season = std::get_if<SeasonApplied>(&event))
    return Signal{{"kind", "season"}, {"name", textOrNull(season->name)}};
  if (const auto* weather = std::get_if<WeatherApplied>(&event))
    return Signal{{"kind", "weather"}, {"precip", weather->weather.precip}, {"clouds", weather->weather.clouds}};
  // Sky, wind and clock events are not signalled; the renderer alone hears them.
  return std::nullopt;
}

Signal switchTurnedSignal(std::string_view id, bool open) {
  return Signal{{"kind", "turned"}, {"id", std::string(id)}, {"open", open}};
}

Signal renderedSignal() { return Signal{{"kind", "rendered"}}; }

}  // namespace nook
