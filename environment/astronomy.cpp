/*
 * Computes sun and moon positions from an instant. The instant becomes days since J2000, and each
 * body's ecliptic longitude and latitude come from a few trigonometric terms. horizontalOf turns
 * these into equatorial and then horizontal coordinates for the location, and roomDirection turns
 * altitude and azimuth into a room vector. Angles are in radians between the conversions and in
 * degrees in Horizontal and the public results.
 */
#include "environment/astronomy.h"

#include <cmath>

#include "core/numbers.h"
#include "environment/time_stage.h"

namespace nook {

namespace {

constexpr double toRad = pi / 180.0;

// Shared by both bodies; the sun passes latitude 0.
Horizontal horizontalOf(double longitude, double latitude, double d, const Location& location) {
  return equatorialToHorizontal(eclipticToEquatorial(longitude, latitude), d, location);
}

}  // namespace

Location fallbackLocation() { return Location{"", 48.137, 11.575}; }

double normaliseDegrees(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  // fmod of a tiny negative number plus 360 can round up to exactly 360.
  return r >= 360.0 ? 0.0 : r;
}

// Instant 0, the Unix epoch, gives 2440587.5, so daysSinceJ2000(0) is -10957.5.
double julianDay(double instant) { return instant / msPerDay + unixEpochJd; }

double daysSinceJ2000(double instant) { return julianDay(instant) - j2000; }

double sunEclipticLongitude(double d) {
  const double m = normaliseDegrees(357.5291 + 0.98560028 * d) * toRad;
  const double centre = 1.9148 * std::sin(m) + 0.02 * std::sin(2 * m) + 0.0003 * std::sin(3 * m);
  // Mean anomaly in radians plus the centre correction and constant offset in degrees; the sum is
  // not wrapped to one turn, which is harmless because every use goes through sin, cos, tan or
  // atan2.
  return m + (centre + 102.9372) * toRad + pi;
}

Equatorial eclipticToEquatorial(double longitude, double latitude) {
  const double e = obliquity * toRad;
  return Equatorial{
      std::atan2(std::sin(longitude) * std::cos(e) - std::tan(latitude) * std::sin(e), std::cos(longitude)),
      std::asin(std::sin(latitude) * std::cos(e) + std::cos(latitude) * std::sin(e) * std::sin(longitude))};
}

Horizontal equatorialToHorizontal(const Equatorial& eq, double d, const Location& location) {
  const double p = location.latitude * toRad;
  // Local sidereal angle in degrees, with the location's longitude added; subtracting right
  // ascension below gives the hour angle h.
  const double sidereal = normaliseDegrees(280.46061837 + 360.98564736629 * d + location.longitude);
  const double h = sidereal * toRad - eq.rightAscension;
  const double dec = eq.declination;
  const double altitude = std::asin(std::sin(p) * std::sin(dec) + std::cos(p) * std::cos(dec) * std::cos(h));
  const double azimuth = std::atan2(std::sin(h), std::cos(h) * std::sin(p) - std::tan(dec) * std::cos(p));
  // atan2 measures azimuth from south; adding 180 before normalising makes 0 north and 90 east.
  return Horizontal{altitude / toRad, normaliseDegrees(azimuth / toRad + 180.0)};
}

glm::dvec3 roomDirection(double altitude, double azimuth, double facing) {
  const double a = altitude * toRad;
  const double z = (azimuth - facing) * toRad;
  // y is negated because room y grows downward: altitude 90 gives (0, -1, 0), and altitude 0 with
  // azimuth equal to facing gives (0, 0, 1).
  return {std::cos(a) * std::sin(z), -std::sin(a), std::cos(a) * std::cos(z)};
}

double sunAltitude(double instant, const Location& location) {
  const double d = daysSinceJ2000(instant);
  return horizontalOf(sunEclipticLongitude(d), 0, d, location).altitude;
}

CelestialPosition sunPosition(double instant, const Location& location, double facing) {
  const double d = daysSinceJ2000(instant);
  const Horizontal h = horizontalOf(sunEclipticLongitude(d), 0, d, location);
  return CelestialPosition{h.altitude, h.azimuth, roomDirection(h.altitude, h.azimuth, facing)};
}

MoonPosition moonPosition(double instant, const Location& location, double facing) {
  const double d = daysSinceJ2000(instant);
  const double meanLongitude = (218.316 + 13.176396 * d) * toRad;
  const double meanAnomaly = (134.963 + 13.064993 * d) * toRad;
  const double nodeDistance = (93.272 + 13.22935 * d) * toRad;
  const double longitude = meanLongitude + 6.289 * toRad * std::sin(meanAnomaly);
  const double latitude = 5.128 * toRad * std::sin(nodeDistance);
  const Horizontal h = horizontalOf(longitude, latitude, d, location);

  MoonPosition moon;
  moon.altitude = h.altitude;
  moon.azimuth = h.azimuth;
  moon.dir = roomDirection(h.altitude, h.azimuth, facing);
  const double fromSun = longitude - sunEclipticLongitude(d);
  // Elongation is the angle between moon and sun; at 180 degrees lit is (1 - (-1)) / 2 = 1, and at
  // 0 degrees it is 0.
  const double elongation = std::acos(std::cos(fromSun) * std::cos(latitude));
  moon.lit = (1 - std::cos(elongation)) / 2;
  // sin(fromSun) > 0 means the moon's longitude is 0 to 180 degrees ahead of the sun's.
  moon.waxing = std::sin(fromSun) > 0;
  return moon;
}

SkyState sky(double instant, const Location& location, double facing) {
  SkyState state;
  state.stage = std::string(stageName(stageAt(instant, location)));
  state.sun = sunPosition(instant, location, facing);
  state.moon = moonPosition(instant, location, facing);
  return state;
}

}  // namespace nook
