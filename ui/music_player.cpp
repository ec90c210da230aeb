// The music player's play decision and the audio thread's gain stage.
#include "ui/music_player.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

namespace nook::ui {

GainGlide::GainGlide(double rate, double glideSeconds, double start)
    : coefficient_(1.0 - std::exp(-1.0 / (rate * glideSeconds))), value_(start), target_(start) {}

double GainGlide::step() {
  value_ += (target_ - value_) * coefficient_;
  return value_;
}

// What the audio thread owns: the decoder and the gain stage. The main thread only writes the
// target gain, atomically.
struct MusicPlayer::Stream {
  Stream(std::unique_ptr<MusicTrack> track, double gain)
      : decoder(std::move(track)), glide(decoder->rate(), glideSeconds, gain), target(gain) {}

  void render(float* samples, std::size_t frames) {
    decoder->read(samples, frames);
    glide.setTarget(target.load(std::memory_order_relaxed));
    for (std::size_t i = 0; i < frames; ++i) {
      const auto gain = static_cast<float>(glide.step());
      samples[2 * i] *= gain;
      samples[2 * i + 1] *= gain;
    }
  }

  std::unique_ptr<MusicTrack> decoder;
  GainGlide glide;
  std::atomic<double> target;
};

MusicPlayer::MusicPlayer(TrackOpener track, std::unique_ptr<platform::AudioOutput> output)
    : output_(std::move(output)), track_(std::move(track)) {}

MusicPlayer::~MusicPlayer() { dispose(); }

void MusicPlayer::setVolume(double volume) {
  if (disposed_) return;
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
  if (stream_) stream_->target.store(targetGain(), std::memory_order_relaxed);
  decide();
}

void MusicPlayer::gesture() {
  if (unlocked_ || disposed_) return;
  unlocked_ = true;
  decide();
}

void MusicPlayer::hear(const platform::Event& event) {
  using platform::PointerPhase;
  const auto* pointer = std::get_if<platform::PointerEvent>(&event);
  // Browsers let a touch start sound only when it lifts, so a lifted touch is a gesture too: a
  // start the platform refused at the touch's press is tried again then.
  const bool pressed =
      pointer && (pointer->phase == PointerPhase::down ||
                  (pointer->phase == PointerPhase::up && pointer->kind == platform::PointerKind::touch));
  if (pressed || std::holds_alternative<platform::KeyEvent>(event)) gesture();
}

void MusicPlayer::setVisible(bool visible) {
  visible_ = visible;
  decide();
}

void MusicPlayer::decide() {
  if (disposed_ || !output_) return;
  if (!(unlocked_ && volume_ > 0 && visible_)) {
    if (playing_) output_->play(false);
    playing_ = false;
    return;
  }
  if (!stream_) {
    if (!track_) return;
    std::unique_ptr<MusicTrack> decoder = track_([this](TrackFailure why) { trackFailed(why); });
    // A track that is missing or cannot be decoded leaves the game silent.
    if (!decoder) {
      track_ = nullptr;
      return;
    }
    stream_ = std::make_shared<Stream>(std::move(decoder), targetGain());
  }
  if (!opened_) {
    // The gain stage starts at the volume of the moment the sound starts; the audio thread is
    // not running yet, so it is set here.
    stream_->glide = GainGlide(stream_->decoder->rate(), glideSeconds, targetGain());
    stream_->target.store(targetGain(), std::memory_order_relaxed);
    std::shared_ptr<Stream> stream = stream_;
    if (!output_->open(stream->decoder->rate(),
                       [stream](float* samples, std::size_t frames) { stream->render(samples, frames); })) {
      // The platform refused sound for now: the next gesture tries again.
      unlocked_ = false;
      return;
    }
    opened_ = true;
  }
  if (!playing_ && !output_->play(true)) {
    unlocked_ = false;
    return;
  }
  playing_ = true;
}

void MusicPlayer::trackFailed(TrackFailure why) {
  if (disposed_ || !stream_) return;
  if (output_ && opened_) {
    if (playing_) output_->play(false);
    output_->close();
  }
  opened_ = false;
  playing_ = false;
  // The output has let go of its share of the stream: this frees the track.
  stream_.reset();
  if (why == TrackFailure::unreachable && retryLeft_) {
    retryLeft_ = false;
    // The connection may be back by the next gesture, which opens the track again (a page's
    // browser starts sound only from a gesture anyway).
    unlocked_ = false;
    return;
  }
  // Nothing is left to play: the output goes for good (the page's lets go of its audio).
  track_ = nullptr;
  output_.reset();
}

void MusicPlayer::dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (output_) {
    if (playing_) output_->play(false);
    output_->close();
  }
  playing_ = false;
  output_.reset();
  stream_.reset();
  track_ = nullptr;
}

}  // namespace nook::ui
