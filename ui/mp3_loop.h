// The desktop's music track, decoded as it plays: an MP3 file held in memory, read as 32-bit
// float stereo frames that start again from the beginning at the end of the track, without a
// gap (the encoder's delay and padding are removed).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/music_track.h"

struct mpg123_handle_struct;

namespace nook::ui {

// The embedded asset path of the track, next to the game's own files.
inline constexpr std::string_view musicTrackPath = "/assets/lofi.mp3";

class Mp3Loop final : public MusicTrack {
 public:
  // None when the bytes are no decodable MP3 or the track holds no samples.
  static std::unique_ptr<Mp3Loop> open(std::string bytes);
  ~Mp3Loop() override;
  Mp3Loop(const Mp3Loop&) = delete;
  Mp3Loop& operator=(const Mp3Loop&) = delete;

  int rate() const override { return rate_; }
  // Frames in one pass of the track.
  std::size_t length() const { return length_; }
  // Fills `frames` interleaved stereo frames, wrapping round at the end of the track. A decoding
  // error that recurs at the start fills silence from then on.
  void read(float* samples, std::size_t frames) override;

  struct Memory {
    std::string bytes;
    std::size_t position = 0;
  };

 private:
  Mp3Loop() = default;

  Memory memory_;
  mpg123_handle_struct* handle_ = nullptr;
  int rate_ = 0;
  std::size_t length_ = 0;
  bool broken_ = false;
};

// The player's opener of an MP3 track whose bytes `read` answers (none when the file is missing)
// at the first play; the track is decoded in open, so it never fails later.
TrackOpener mp3Track(std::function<std::optional<std::string>()> read);

}  // namespace nook::ui
