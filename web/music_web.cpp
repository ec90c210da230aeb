// The page's music: the shared music player drives Web Audio. The browser decodes the track
// itself (decodeAudioData, resampled to the audio context's rate) and a script processor pulls
// the player's samples on the page's only thread. The track is a file beside the game's files,
// fetched at the first play, so the page's first download stays small. Any refusal (no Web
// Audio, a failed fetch or decode) leaves the page silent; page/nook-page.js holds the
// JavaScript side.
#include "web/music_web.h"

#include <algorithm>
#include <emscripten.h>
#include <string>
#include <utility>

#include "platform/audio_output.h"

namespace {

// Frames per script processor call: about 0.09 s at 44.1 kHz, long enough not to starve between
// the page's frames.
constexpr int blockFrames = 4096;

}  // namespace

// clang-format off
EM_JS(int, js_music_available, (), { return nookPage.music.available() ? 1 : 0; });
EM_JS(int, js_music_rate, (), { return nookPage.music.rate(); });
EM_JS(void, js_music_load, (const char* address), { nookPage.music.load(UTF8ToString(address)); });
EM_JS(void, js_music_unload, (), { nookPage.music.unload(); });
EM_JS(void, js_music_read, (float* samples, int frames), { nookPage.music.read(samples, frames); });
EM_JS(int, js_music_open, (int frames), { return nookPage.music.open(frames) ? 1 : 0; });
EM_JS(int, js_music_play, (int on), { return nookPage.music.play(!!on) ? 1 : 0; });
EM_JS(void, js_music_close, (), { nookPage.music.close(); });
EM_JS(void, js_music_end, (), { nookPage.music.end(); });
// clang-format on

namespace nook::platform {
namespace {

class PageAudio;
PageAudio* openOutput = nullptr;  // the output the script processor renders through

class PageAudio final : public AudioOutput {
 public:
  // The player lets go of its output when nothing is left to play, or at the end.
  ~PageAudio() override {
    close();
    js_music_end();
  }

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

namespace nook::web {
namespace {

class PageTrack;
PageTrack* loadingTrack = nullptr;  // the track the browser is fetching and decoding

// The page's side of the track is one at a time: the decoded frames in the page's memory,
// never in the program's.
class PageTrack final : public ui::MusicTrack {
 public:
  PageTrack(int rate, ui::TrackFailed failed) : rate_(rate), failed_(std::move(failed)) { loadingTrack = this; }
  ~PageTrack() override {
    if (loadingTrack == this) loadingTrack = nullptr;
    js_music_unload();
  }
  PageTrack(const PageTrack&) = delete;
  PageTrack& operator=(const PageTrack&) = delete;

  int rate() const override { return rate_; }
  void read(float* samples, std::size_t frames) override { js_music_read(samples, static_cast<int>(frames)); }

  // Whoever is told may let go of this track: nothing of it is touched after.
  void fail(ui::TrackFailure why) {
    loadingTrack = nullptr;
    const ui::TrackFailed failed = std::move(failed_);
    if (failed) failed(why);
  }

 private:
  int rate_;
  ui::TrackFailed failed_;
};

}  // namespace

std::unique_ptr<ui::MusicTrack> openPageTrack(std::string_view address, ui::TrackFailed failed) {
  const int rate = js_music_rate();
  if (address.empty() || rate <= 0) return nullptr;
  auto track = std::make_unique<PageTrack>(rate, std::move(failed));
  js_music_load(std::string(address).c_str());
  return track;
}

}  // namespace nook::web

extern "C" {

// The browser could not fetch or decode the track (page/nook-page.js, music.load): `unreachable`
// when the connection failed before the whole track came.
EMSCRIPTEN_KEEPALIVE void nook_music_failed(int unreachable) {
  using nook::ui::TrackFailure;
  if (nook::web::loadingTrack)
    nook::web::loadingTrack->fail(unreachable ? TrackFailure::unreachable : TrackFailure::unplayable);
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
