// Palette lookup, texture collection and the baker's fixed hash.
#include "tools/bake/bake_context.h"

#include <stdexcept>

namespace nook::bake {

// Indices follow the order of the bases array, starting at 0. A repeated name keeps its later
// index, and count then counts distinct names only.
Paints::Paints(const Json& palette) {
  int index = 0;
  for (const Json& base : palette.at("bases")) indices_[base.at("name").get<std::string>()] = index++;
}

int Paints::operator()(const std::string& name) const {
  const auto found = indices_.find(name);
  if (found == indices_.end()) throw std::logic_error("colour " + name + " is not in the palette");
  return found->second;
}

// Paths are checked by a linear scan before encoding, so adding the same name twice throws instead
// of storing two files.
std::string TextureSet::add(const std::string& name, const IndexImage& image, bool upright) {
  std::string path = "textures/" + name + ".png";
  for (const BakedTexture& file : files_)
    if (file.path == path) throw std::logic_error("texture " + path + " is made twice");
  files_.push_back({path, encodePng(image, upright)});
  return path;
}

namespace {

// A fixed run of xor-shifts and multiplies, so the same input always gives the same output, which
// keeps bakes repeatable.
std::uint32_t mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

}  // namespace

// Each input is offset by its own constant before mixing, and the results are chained, so a, b and
// c play distinct roles: hash32(1, 2) and hash32(2, 1) go through different steps.
std::uint32_t hash32(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  return mix(mix(mix(a + 0x9e3779b9U) ^ (b + 0x85ebca6bU)) ^ (c + 0xc2b2ae35U));
}

// Divides by 2^32, so even the largest hash maps just under 1.
double hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  return static_cast<double>(hash32(a, b, c)) / 4294967296.0;
}

double hashRange(double lo, double hi, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  return lo + (hi - lo) * hash01(a, b, c);
}

}  // namespace nook::bake
