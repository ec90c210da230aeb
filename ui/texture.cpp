/*
 * Each texture takes a unique identity, starting at 1, from an atomic counter; update replaces the
 * shared pixels and increments their version.
 */
#include "ui/texture.h"

#include <atomic>

namespace nook::ui {

namespace {
std::atomic<std::uint64_t> lastTextureIdentity{0};
}

Texture::Texture(const RgbaImage& image, TextureWrap wrap)
    : pixels_(std::make_shared<TexturePixels>(TexturePixels{image, wrap, ++lastTextureIdentity, 0})) {}

void Texture::update(const RgbaImage& image) {
  pixels_->image = image;
  ++pixels_->version;
}

}  // namespace nook::ui
