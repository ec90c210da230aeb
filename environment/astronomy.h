// Where the sun and the moon stand, seen from the world's location, as closed formulas of the
// instant (milliseconds since 1970-01-01 UTC). Low-precision almanac formulas, good to a fraction
// of a degree, in double precision throughout. Directions are in room axes (y grows downward,
// +z points to the room's compass bearing `facing`).
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "content/world_definition.h"

namespace nook {

inline constexpr double msPerDay = 86400000;
inline constexpr double unixEpochJd = 2440587.5;
inline constexpr double j2000 = 2451545;
inline constexpr double obliquity = 23.4397;  // degrees

// Used when the bundle has no world definition.
Location fallbackLocation();

struct CelestialPosition {
  double altitude = 0;      // degrees above the horizon
  double azimuth = 0;       // degrees 0..360, clockwise from north
  glm::dvec3 dir{0, 0, 1};  // unit vector toward the body, room axes
};

struct MoonPosition : CelestialPosition {
  double lit = 0;  // illuminated fraction 0..1
  bool waxing = false;
};

struct SkyState {
  std::string stage = "night";
  CelestialPosition sun;
  MoonPosition moon;
};

struct Equatorial {
  double rightAscension = 0;  // radians
  double declination = 0;     // radians
};

struct Horizontal {
  double altitude = 0;  // degrees
  double azimuth = 0;   // degrees 0..360, 0 north, 90 east
};

// An angle in degrees brought into [0, 360), also for negative input.
double normaliseDegrees(double degrees);

double julianDay(double instant);
// Days since the J2000 epoch, the time argument of every formula here.
double daysSinceJ2000(double instant);
// The sun's ecliptic longitude in radians (its ecliptic latitude is 0).
double sunEclipticLongitude(double d);
Equatorial eclipticToEquatorial(double longitude, double latitude);
Horizontal equatorialToHorizontal(const Equatorial& equatorial, double d, const Location& location);

// Direction toward altitude/azimuth (degrees) in the axes of a room whose +z faces `facing`.
// Also turns the wind's bearing into a room vector.
glm::dvec3 roomDirection(double altitude, double azimuth, double facing);

double sunAltitude(double instant, const Location& location);
CelestialPosition sunPosition(double instant, const Location& location, double facing);
MoonPosition moonPosition(double instant, const Location& location, double facing);

// The whole sky of one instant: stage, sun and moon.
SkyState sky(double instant, const Location& location, double facing);

}  // namespace nook
