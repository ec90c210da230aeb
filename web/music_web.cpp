// The page's music: the shared music player drives Web Audio. The browser decodes the track
// itself (decodeAudioData, resampled to the audio context's rate) and a script processor pulls
// the player's samples on the page's only thread. The track is a file beside the page, fetched
// at the first play, so the page's first download stays small. Any refusal (no Web Audio, a
// failed fetch or decode) leaves the page silent; page/nook-page.js holds the JavaScript side.
#include <algorithm>
#include <emscripten.h>
#include <functional>
#include <utility>

#include "platform/audio_output.h"
#include "ui/mp3_loop.h"

namespace {

// Frames per script processor call: about 0.09 s at 44.1 kHz, long enough not to starve between
// the page's frames.
constexpr int blockFrames = 4096;

// The track the browser is fetching and decoding, and whom to tell when it cannot play.
const nook::ui::Mp3Loop* loadingTrack = nullptr;
std::function<void()> loadingFailed;

}  // namespace

// clang-format off
EM_JS(int, js_music_available, (), { return nookPage.music.available() ? 1 : 0; });
EM_JS(int, js_music_rate, (), { return nookPage.music.rate(); });
EM_JS(void, js_music_load, (const char* url), { nookPage.music.load(UTF8ToString(url)); });
EM_JS(void, js_music_read, (float* samples, int frames), { nookPage.music.read(samples, frames); });
EM_JS(int, js_music_open, (int frames), { return nookPage.music.open(frames) ? 1 : 0; });
EM_JS(int, js_music_play, (int on), { return nookPage.music.play(!!on) ? 1 : 0; });
EM_JS(void, js_music_close, (), { nookPage.music.close(); });
// clang-format on

namespace nook::platform {
namespace {

class PageAudio;
PageAudio* openOutput = nullptr;  // the output the script processor renders through

class PageAudio final : public AudioOutput {
 public:
  ~PageAudio() override { close(); }

  bool open(int rate, Render render) override {
    // The context plays at its own rate; the track was decoded to it.
    if (rate <= 0 || rate != js_music_rate() || !js_music_open(blockFrames)) return false;
    render_ = std::move(render);
    openOutput = this;
    return true;
  }

  bool play(bool playing) override { return js_music_play(playing ? 1 : 0) != 0; }

  void close() override {
    if (openOutput != this) return;
    js_music_close();
    openOutput = nullptr;
    render_ = nullptr;
  }

  void render(float* samples, std::size_t frames) {
    if (render_)
      render_(samples, frames);
    else
      std::fill(samples, samples + frames * 2, 0.0f);
  }

 private:
  Render render_;
};

}  // namespace

std::unique_ptr<AudioOutput> openAudioOutput() {
  if (!js_music_available()) return nullptr;
  return std::make_unique<PageAudio>();
}

}  // namespace nook::platform

extern "C" {

// The browser could not fetch or decode the track (page/nook-page.js, music.load).
EMSCRIPTEN_KEEPALIVE void nook_music_failed() {
  // Whoever is told may let go of the track, and with it these.
  std::function<void()> failed = std::exchange(loadingFailed, nullptr);
  loadingTrack = nullptr;
  if (failed) failed();
}

// The script processor's call for the next `frames` interleaved stereo frames.
EMSCRIPTEN_KEEPALIVE void nook_music_render(float* samples, int frames) {
  if (frames <= 0) return;
  if (nook::platform::openOutput)
    nook::platform::openOutput->render(samples, static_cast<std::size_t>(frames));
  else
    std::fill(samples, samples + static_cast<std::size_t>(frames) * 2, 0.0f);
}
}

namespace nook::ui {

// On the page the track's source is its address beside the page (see WebHost::asset): the
// browser fetches and decodes it while read() answers silence, then the decoded frames loop.
// Its length stays 0, as the page never holds the track's frames in the program's memory.
std::unique_ptr<Mp3Loop> Mp3Loop::open(std::string source) {
  if (source.empty()) return nullptr;
  const int rate = js_music_rate();
  if (rate <= 0) return nullptr;
  std::unique_ptr<Mp3Loop> loop(new Mp3Loop());
  loop->rate_ = rate;
  loadingTrack = loop.get();
  loadingFailed = nullptr;
  js_music_load(source.c_str());
  return loop;
}

Mp3Loop::~Mp3Loop() {
  if (loadingTrack != this) return;
  loadingTrack = nullptr;
  loadingFailed = nullptr;
}

void Mp3Loop::whenFailed(std::function<void()> failed) {
  if (loadingTrack == this) loadingFailed = std::move(failed);
}

void Mp3Loop::read(float* samples, std::size_t frames) { js_music_read(samples, static_cast<int>(frames)); }

}  // namespace nook::ui
