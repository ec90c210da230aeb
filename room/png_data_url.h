// Encodes an RGBA picture as a "data:image/png;base64,..." address, the form `pixels` answers.
#pragma once

#include <string>

#include "room/picture_records.h"

namespace nook {

// Throws std::runtime_error when the image is malformed (size and bytes disagree).
std::string pngDataUrl(const RgbaImage& image);

}  // namespace nook
