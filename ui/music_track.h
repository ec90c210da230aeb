// What the music player plays: a track read as interleaved 32-bit float stereo frames at its own
// rate, starting again from its beginning at its end without a gap. The desktop's decodes the
// MP3 as it plays (Mp3Loop); the page's is fetched and decoded by the browser (web/music_web).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace nook::ui {

class MusicTrack {
 public:
  virtual ~MusicTrack() = default;

  virtual int rate() const = 0;
  // Fills `frames` frames, round and round; silence while the track is not ready yet. Called on
  // the audio thread.
  virtual void read(float* samples, std::size_t frames) = 0;
};

// Why a track that opened cannot play after all.
enum class TrackFailure {
  unplayable,   // what came is no music, or the server has no track
  unreachable,  // the connection failed before the whole track came
};

// Told once, on the main thread, when a track that is still being had after it opened (the
// page's, which the browser fetches and decodes) turns out not to play. The call may destroy the
// track.
using TrackFailed = std::function<void(TrackFailure)>;

// Opens the track; none when it cannot be had (the player stays silent). A track decoded before
// it is answered, as the desktop's, never calls `failed`.
using TrackOpener = std::function<std::unique_ptr<MusicTrack>(TrackFailed failed)>;

}  // namespace nook::ui
