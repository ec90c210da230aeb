// What the generators share while one bundle is baked: palette indices by name,
// the textures made so far, and a fixed hash for every "random" choice, so that
// two bakes of the same sources give the same bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/bake/index_image.h"
#include "tools/bake/shapes.h"

namespace nook::bake {

class Paints {
 public:
  explicit Paints(const Json& palette);
  // The base index of a palette colour; an unknown name is a programming error of the baker.
  int operator()(const std::string& name) const;
  int count() const { return static_cast<int>(indices_.size()); }

 private:
  std::map<std::string, int> indices_;
};

struct BakedTexture {
  std::string path;
  std::vector<std::uint8_t> png;
};

class TextureSet {
 public:
  // Encodes the image and answers its bundle path, "textures/" + name + ".png".
  std::string add(const std::string& name, const IndexImage& image, bool upright);
  const std::vector<BakedTexture>& files() const { return files_; }

 private:
  std::vector<BakedTexture> files_;
};

// A well-mixed 32-bit hash of up to three integers (the lowbias32 finaliser chained).
std::uint32_t hash32(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
// The same hash as a number in [0, 1).
double hash01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
// The same hash as a number in [lo, hi).
double hashRange(double lo, double hi, std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

}  // namespace nook::bake
