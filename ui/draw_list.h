// The interface's drawing as plain data, the way render/'s interface pass takes it: quads of
// vertices in device pixels, in runs that each sample one picture, drawn in order with
// premultiplied blending. The painter fills it; nothing here touches the GPU.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "ui/geometry.h"
#include "ui/rgba_image.h"

namespace nook::ui {

class GlyphAtlas;

enum class TextureWrap { clamp, repeat };

// The pixels of one interface texture in memory. `identity` is never given twice in a run;
// `version` counts the changes of the pixels, so a GPU copy made at one version is good while
// the version stands.
struct TexturePixels {
  RgbaImage image;
  TextureWrap wrap = TextureWrap::clamp;
  std::uint64_t identity = 0;
  std::uint64_t version = 0;
};

// What the fragment stage does with a quad.
enum class DrawKind : int { box = 0, shadow = 1, image = 2, glyph = 3 };

struct DrawVertex {
  float position[2];  // device pixels, top left origin
  float uv[2];
  float colour[4];  // straight alpha
  float border[4];
  float local[2];  // device pixels from the shape's centre
  float shape[4];  // half width, half height, radius, border width (device pixels)
  float clip[4];   // left, top, right, bottom (device pixels)
  float mode[2];   // DrawKind, shadow sigma
};

// A run of vertices that samples one texture: an interface picture, or the glyph atlas when
// `pixels` is null. `version` is the picture's version when the run was asked for.
struct DrawBatch {
  std::shared_ptr<const TexturePixels> pixels;
  std::uint64_t version = 0;
  std::size_t first = 0;  // into DrawList::vertices
  std::size_t count = 0;
  bool operator==(const DrawBatch& other) const {
    return pixels == other.pixels && version == other.version && first == other.first && count == other.count;
  }
};

// One hand-over to the GPU: fill the target with `clear` (no blending) when set, then draw
// `batches` over it. The target's size is width by height device pixels.
struct DrawList {
  int width = 0;
  int height = 0;
  std::optional<Colour> clear;
  std::span<const DrawVertex> vertices;
  std::span<const DrawBatch> batches;
  const GlyphAtlas* atlas = nullptr;  // what glyph runs sample
};

}  // namespace nook::ui
