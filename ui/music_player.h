// The background music: the track "lofi" looping through a gain stage whose gain glides toward
// volume squared with a 0.08 s time constant (0.5 on the slider is a gain of 0.25). Silent until
// a user gesture has happened, the volume is above 0 and the window is visible; paused while
// hidden or at volume 0. The owner reports gestures, visibility and volume changes.
#pragma once

#include <atomic>
#include <memory>

#include "platform/audio_output.h"
#include "platform/platform.h"
#include "ui/music_track.h"

namespace nook::ui {

// Exponential approach of a gain to its target, one sample at a time: after `glide` seconds
// 63 % of the way is covered, so changes never click.
class GainGlide {
 public:
  GainGlide(double rate, double glideSeconds, double start);

  void setTarget(double target) { target_ = target; }
  double target() const { return target_; }
  double value() const { return value_; }
  // Advances one sample and answers the gain to apply to it.
  double step();

 private:
  double coefficient_;  // share of the remaining distance covered per sample
  double value_;
  double target_;
};

class MusicPlayer {
 public:
  static constexpr double defaultVolume = 0.5;
  static constexpr double glideSeconds = 0.08;

  // The track is opened at the first play and not before: its megabytes stay out of memory
  // while the music is off. Without a track the player stays silent.
  MusicPlayer(TrackOpener track, std::unique_ptr<platform::AudioOutput> output);
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // v in 0..1 (clamped); the gain glides toward v x v.
  void setVolume(double volume);
  // The first pointer press or key press anywhere in the window unlocks sound.
  void gesture();
  // Any event of the window, wherever it lands (the boot screen too): presses, and touches as
  // they lift, are gestures.
  void hear(const platform::Event& event);
  void setVisible(bool visible);
  // Stops for good and releases the output and the track.
  void dispose();

  double volume() const { return volume_; }
  bool unlocked() const { return unlocked_; }
  bool playing() const { return playing_; }
  bool disposed() const { return disposed_; }
  // The gain the audio thread is gliding toward.
  double targetGain() const { return volume_ * volume_; }

 private:
  struct Stream;

  // Plays when unlocked, audible and visible; pauses otherwise.
  void decide();
  // The track that opened cannot play after all (see TrackFailed): the output closes and the
  // track goes. A track that is no music is not tried again, as when it cannot be opened at
  // all, and the output goes too; one the connection failed to bring is opened once more at
  // the next gesture.
  void trackFailed(TrackFailure why);

  std::unique_ptr<platform::AudioOutput> output_;
  TrackOpener track_;               // none once the track may not be opened again
  std::shared_ptr<Stream> stream_;  // the decoder and gain stage, made on the first play
  double volume_ = 0;               // 0 until the settings are applied
  bool unlocked_ = false;
  bool visible_ = true;
  bool playing_ = false;
  bool disposed_ = false;
  bool opened_ = false;    // the output stream is open
  bool retryLeft_ = true;  // a track the connection failed to bring may be opened once more
};

}  // namespace nook::ui
