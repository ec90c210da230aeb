// Small builders for the shape records of room and world files, so that the
// furniture code reads as geometry rather than as JSON plumbing.
// Coordinates are content axes (x right, y down, z forward); angles of parts are radians.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json.h"

namespace nook::bake {
struct Vec3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }

// Numbers are written with at most three decimals: finer detail is invisible at
// this resolution and only makes the files larger.
double tidy(double value);
Json vec(Vec3 v);
Json vec2(double a, double b);

// One paint layer: a palette colour by name or a texture by bundle path.
Json colour(const std::string& name);
Json texture(const std::string& path);

// A face with its layers and optional variants (token -> layers), in the given order.
Json face(std::vector<Json> layers, std::vector<std::pair<std::string, std::vector<Json>>> variants = {});
inline Json paint(const std::string& colourName) { return face({colour(colourName)}); }

enum class Shadow { none, lamp, sun, both };

struct Hole {
  double a0, b0, a1, b1;
};

Json quad(Vec3 origin, Vec3 u, Vec3 v, Json partFace, Shadow shadow = Shadow::both, const Hole* hole = nullptr);

struct Rounded {
  Vec3 center;
  Vec3 size;
  double radius = 0;
  double yaw = 0;
  double roll = 0;
};
Json rounded(const Rounded& box, Json partFace, Shadow shadow = Shadow::both);
// An axis-aligned box given by two opposite corners, with rounded edges.
Json block(Vec3 min, Vec3 max, double radius, Json partFace, Shadow shadow = Shadow::both);

struct Dial {
  Vec3 pivot;
  Vec3 axis;
  std::string hand;
};
Json hand(const Rounded& box, const Dial& dial, Json partFace);

Json tube(double cx, double cz, double radius, double bottomRadius, double top, double bottom, bool inward,
          Json partFace, Shadow shadow = Shadow::both);
Json disc(double cx, double cz, double y, double inner, double outer, Json partFace, Shadow shadow = Shadow::both);

struct Ellipsoid {
  Vec3 center;
  Vec3 radii;
  double yaw = 0;
  double tilt = 0;
};
struct Sway {
  double base;
  double amount;
};
Json ellipsoids(const std::vector<Ellipsoid>& items, Json partFace, Shadow shadow, bool foliage,
                const Sway* sway = nullptr);

// An object: an id and its parts.
Json object(const std::string& id, std::vector<Json> parts);

}  // namespace nook::bake
