// SDL2 audio: the audio subsystem is started on first open and the device pulls float stereo
// samples through SDL's callback thread.
#include "platform/sdl_audio.h"

#include <SDL.h>

namespace nook::platform {

namespace {

class SdlAudio : public AudioOutput {
 public:
  ~SdlAudio() override { close(); }

  bool open(int rate, Render render) override {
    close();
    // Reference counted by SDL, so the window's own subsystems are untouched by close.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
    render_ = std::move(render);
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 2048;
    wanted.callback = &SdlAudio::pull;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts whatever the device needs from exactly this format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    return device_ != 0;
  }

  bool play(bool playing) override {
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, playing ? 0 : 1);
    return !playing || SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING;
  }

  void close() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }

 private:
  static void SDLCALL pull(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    auto* samples = reinterpret_cast<float*>(stream);
    const std::size_t frames = static_cast<std::size_t>(length) / (2 * sizeof(float));
    if (audio->render_)
      audio->render_(samples, frames);
    else
      SDL_memset(stream, 0, static_cast<std::size_t>(length));
  }

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  Render render_;
};

}  // namespace

std::unique_ptr<AudioOutput> openSdlAudio() { return std::make_unique<SdlAudio>(); }

std::unique_ptr<AudioOutput> openAudioOutput() { return openSdlAudio(); }

}  // namespace nook::platform
