// The audio output on an SDL2 audio device.
#pragma once

#include <memory>

#include "platform/audio_output.h"

namespace nook::platform {

std::unique_ptr<AudioOutput> openSdlAudio();

}  // namespace nook::platform
