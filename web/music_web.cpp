// The page build plays no music yet: it has no MP3 decoder of its own, and the track is not
// among the page's files (the built-in bundle is). The music player is handed no output, so it
// stays silent as it does on a desktop without a sound device; the decoder below is never
// reached and answers "not decodable" if it were.
#include <algorithm>

#include "platform/audio_output.h"
#include "ui/mp3_loop.h"

namespace nook::platform {

std::unique_ptr<AudioOutput> openAudioOutput() { return nullptr; }

}  // namespace nook::platform

namespace nook::ui {

std::unique_ptr<Mp3Loop> Mp3Loop::open(std::string) { return nullptr; }

Mp3Loop::~Mp3Loop() = default;

void Mp3Loop::read(float* samples, std::size_t frames) {
  if (broken_ || !handle_) std::fill(samples, samples + frames * 2, 0.0f);
}

}  // namespace nook::ui
