// The music track decoded on demand: an MP3 file held in memory, read as 32-bit float stereo
// frames that start again from the beginning at the end of the track, without a gap (the
// encoder's delay and padding are removed).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

struct mpg123_handle_struct;

namespace nook::ui {

class Mp3Loop {
 public:
  // None when the bytes are no decodable MP3 or the track holds no samples.
  static std::unique_ptr<Mp3Loop> open(std::string bytes);
  ~Mp3Loop();
  Mp3Loop(const Mp3Loop&) = delete;
  Mp3Loop& operator=(const Mp3Loop&) = delete;

  int rate() const { return rate_; }
  // Frames in one pass of the track.
  std::size_t length() const { return length_; }
  // Fills `frames` interleaved stereo frames, wrapping round at the end of the track. A decoding
  // error that recurs at the start fills silence from then on.
  void read(float* samples, std::size_t frames);
  // Where the track is decoded after open() has answered (the page's browser fetches and decodes
  // it meanwhile), it may turn out unplayable then: `failed` is called once, on the main thread,
  // and read() answers silence. The desktop decodes in open() and never calls it.
  void whenFailed(std::function<void()> failed);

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

}  // namespace nook::ui
