/*
 * Converts step types, acts and routines to their names and back by position in fixed name arrays.
 * Each array's order therefore has to match its enum's declaration order, and each name array's
 * length is tied to the enum's count constant.
 */
#include "cat/cat_state.h"

namespace nook {

namespace {

constexpr std::array<std::string_view, 5> stepTypeNames = {"walk", "face", "spin", "jump", "act"};
constexpr std::array<std::string_view, actCount> actNames = {
    "sit",        "sleep",    "wake",       "yawn",       "stretch", "loaf", "sunbathe", "washFace",
    "groomFlank", "sitStare", "lookAround", "scratchEar", "knead",   "hunt", "sniff",    "peek"};
constexpr std::array<std::string_view, routineCount> routineNames = {"sleep", "stare",   "window", "desk",  "sunbathe",
                                                                     "hunt",  "explore", "bed",    "groom", "scratch",
                                                                     "books", "stretch", "hide",   "rest"};

// A linear scan returns the first matching index as the enum. An unknown name gives nullopt.
template <class E, size_t N>
std::optional<E> byName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

// Each name is indexed directly by the enum's underlying value.
std::string_view stepTypeName(StepType type) { return stepTypeNames[static_cast<int>(type)]; }
std::string_view actName(Act act) { return actNames[static_cast<int>(act)]; }
std::optional<Act> actByName(std::string_view name) { return byName<Act>(actNames, name); }
std::string_view routineName(Routine routine) { return routineNames[static_cast<int>(routine)]; }
std::optional<Routine> routineByName(std::string_view name) { return byName<Routine>(routineNames, name); }

}  // namespace nook
