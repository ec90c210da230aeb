// The sound border: one stereo output stream that pulls samples from a render callback. The
// music player talks only to this interface; the SDL device behind it lives in sdl_audio.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace nook::platform {

class AudioOutput {
 public:
  // Fills `frames` interleaved stereo frames of 32-bit float samples. Called on the audio
  // thread, never after `close` has returned.
  using Render = std::function<void(float* samples, std::size_t frames)>;

  virtual ~AudioOutput() = default;
  // Opens the stream at `rate` frames per second, paused. False when there is no device or the
  // platform refuses it.
  virtual bool open(int rate, Render render) = 0;
  // Starts or pauses pulling samples; false when the stream could not start.
  virtual bool play(bool playing) = 0;
  // Stops for good; waits for a running render call to finish.
  virtual void close() = 0;
};

// The build's sound output: an SDL audio device on the desktop; none in a build without one.
std::unique_ptr<AudioOutput> openAudioOutput();

}  // namespace nook::platform
