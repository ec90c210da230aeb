// MP3 encoding of the music track with LAME: constant 128 kbit/s, 44.1 kHz,
// stereo. The first frame carries the LAME tag (encoder delay and padding), which
// gapless players use to loop the track without a pause at the seam.
#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <lame/lame.h>

#include "tools/bake/lofi_track.h"

namespace nook::bake {

std::vector<std::uint8_t> encodeMp3(const StereoSamples& samples) {
  std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), lame_close);
  if (!lame) throw std::runtime_error("mp3 encoder could not start");
  lame_set_in_samplerate(lame.get(), samples.sampleRate);
  lame_set_out_samplerate(lame.get(), samples.sampleRate);
  lame_set_num_channels(lame.get(), 2);
  lame_set_mode(lame.get(), STEREO);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_brate(lame.get(), 128);
  lame_set_quality(lame.get(), 2);
  lame_set_bWriteVbrTag(lame.get(), 1);
  if (lame_init_params(lame.get()) < 0) throw std::runtime_error("mp3 encoder rejected its settings");

  std::vector<std::uint8_t> out;
  constexpr int kChunk = 8192;
  std::vector<unsigned char> buffer(static_cast<std::size_t>(kChunk * 5 / 4 + 7200));
  const std::size_t total = samples.left.size();
  for (std::size_t at = 0; at < total; at += kChunk) {
    const int count = static_cast<int>(std::min<std::size_t>(kChunk, total - at));
    const int written = lame_encode_buffer_ieee_float(lame.get(), samples.left.data() + at, samples.right.data() + at,
                                                      count, buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0) throw std::runtime_error("mp3 encoding failed");
    out.insert(out.end(), buffer.begin(), buffer.begin() + written);
  }
  const int flushed = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
  if (flushed < 0) throw std::runtime_error("mp3 encoding failed at the end");
  out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);

  // The encoder left room for its tag in the first frame; fill it in now that
  // the length and padding are known.
  std::vector<unsigned char> tag(buffer.size());
  const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
  if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag.data(), tagSize);
  return out;
}

}  // namespace nook::bake
