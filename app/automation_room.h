// The inspection members that act on the open room, as one table: each reads its JSON
// arguments into a typed call on the room or its frame loop and turns the answer into JSON.
// Angles arrive in degrees. An argument of the wrong type fails with the member's name and the
// argument's position ("look needs a number as argument 2").
#pragma once

#include <string_view>

#include "core/json.h"
#include "room/room_runtime.h"

namespace nook {

using RoomMemberCall = Json (*)(RoomRuntime& room, const Json& args);

// The member called `name`, or null when no room member has that name.
RoomMemberCall roomMember(std::string_view name);

// `setWeather`'s argument: null for the live weather, a preset's name, or a record of the
// fields to lay over it (cover, clouds, precip, intensity, fog, snowCover, windSpeed, windFrom).
WeatherChoice weatherChoiceArg(const Json& value);
// `setOptics`'s record: fov (degrees or null), turn, smooth, centred; missing fields keep their
// defaults.
view::ViewSettings opticsArg(const Json& value);

}  // namespace nook
