// Light levels that follow from the time stage, the lamps and the weather: the dark-night rule,
// the ambient level and the sun's power. The renderer applies them whenever the environment
// changes (stage, lamp, switch, season or the weather's colour key).
#pragma once

#include <string_view>

namespace nook {

inline constexpr double darkNightAmbient = 0.2;
// On a dark night the darkest tint row of the colour table is multiplied by this.
inline constexpr double darkNightTintScale = 0.65;
// Deep-shadow threshold of the palette pass on a dark night, and otherwise.
inline constexpr double darkNightDeepShadow = 0.1;
inline constexpr double normalDeepShadow = 0.7;
// Share of the ambient light that full cloud cover takes away.
inline constexpr double cloudAmbientLoss = 0.25;

// Night with none of the room's lamps (its first three lights) on.
bool darkNight(std::string_view time, bool anyLampOn);

// uAmbient: the stage's ambient (or 0.2 on a dark night) dimmed by the cloud cover.
double ambientLevel(double recordAmbient, std::string_view time, bool anyLampOn, double cover);

// How much of the sun a cloud type blocks at full cover.
double cloudSunShade(std::string_view clouds);

// uSunPower: the stage's sun power, faded in from -1 to 5 degrees of altitude, dimmed by clouds.
double sunPower(double recordPower, double sunAltitude, std::string_view clouds, double cover);

// The sun shadow map is drawn again only when the sun moved farther than this (unit vectors).
inline constexpr double sunMoveThreshold = 0.002;

}  // namespace nook
