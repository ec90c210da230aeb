// The decoded texture images the geometry builder resolves "texture" layers against: the
// loader's map from bundle path to image.
#pragma once

#include <map>
#include <string>

#include "content/texture_image.h"

namespace nook {

using TextureMap = std::map<std::string, TextureImage>;

}  // namespace nook
