// The music track "lofi": a calm chord loop made by a small synthesiser of our
// own (electric piano, soft bass, brushed drums, a little vinyl noise) and
// encoded as MP3 (MPEG-1 layer III, 128 kbit/s, 44.1 kHz, stereo).
#pragma once

#include <cstdint>
#include <vector>

namespace nook::bake {

struct StereoSamples {
  int sampleRate = 44100;
  std::vector<float> left;
  std::vector<float> right;
};

// The whole loop: 100 bars at 80 beats a minute, exactly 300 seconds. Every
// sound that rings past the end wraps round to the start, so the loop's last
// sample leads into its first without a seam.
StereoSamples synthesiseLofi();

// Encodes with LAME, with the encoder-delay tag in the first frame so that
// players that honour it loop without a gap.
std::vector<std::uint8_t> encodeMp3(const StereoSamples& samples);

}  // namespace nook::bake
