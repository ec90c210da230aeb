/*
 * Turns a stage's recorded ambient and sun power into the levels used: a dark night swaps in
 * darkNightAmbient, and cloud cover scales both down.
 */
#include "environment/stage_lighting.h"

#include "core/numbers.h"

namespace nook {

bool darkNight(std::string_view time, bool anyLampOn) { return time == "night" && !anyLampOn; }

double ambientLevel(double recordAmbient, std::string_view time, bool anyLampOn, double cover) {
  const double base = darkNight(time, anyLampOn) ? darkNightAmbient : recordAmbient;
  return base * (1 - cloudAmbientLoss * cover);
}

double cloudSunShade(std::string_view clouds) {
  if (clouds == "cumulus") return 0.75;
  if (clouds == "stratus") return 0.95;
  if (clouds == "cirrus") return 0.3;
  if (clouds == "storm") return 1;
  return 0;
}

double sunPower(double recordPower, double sunAltitude, std::string_view clouds, double cover) {
  // The fade is zero at -1 degree and full at 5; at 2 degrees it is half.
  const double fade = clamp01((sunAltitude + 1) / 6);
  return recordPower * fade * (1 - cloudSunShade(clouds) * cover);
}

}  // namespace nook
