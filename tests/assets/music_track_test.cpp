// The baked music track: MPEG-1 layer III at 128 kbit/s, 44.1 kHz stereo, about
// 300 seconds, quiet, and seamless where the loop wraps round.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <mpg123.h>

#include "baked_assets.h"

namespace nook::test {
namespace {

// Holds the result of one decode. Rate and channels come from mpg123_getformat, info from
// mpg123_info, and samples are signed 16-bit values interleaved left, right. The zero defaults are
// what a failed open leaves behind, so the tests fail on their checks instead of reading garbage.
struct Decoded {
  long rate = 0;
  int channels = 0;
  mpg123_frameinfo info{};
  std::vector<short> samples;  // interleaved
};

Decoded decode(const std::filesystem::path& path) {
  mpg123_init();
  int error = 0;
  // The unique_ptr calls mpg123_delete on every return path, including the early returns below.
  std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> handle(mpg123_new(nullptr, &error), mpg123_delete);
  Decoded out;
  if (!handle) return out;
  mpg123_param(handle.get(), MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  // mpg123_format_none clears every accepted output format before mpg123_format admits 44.1 kHz,
  // 16-bit output. That is why the bytes can be read as shorts further down.
  mpg123_format_none(handle.get());
  mpg123_format(handle.get(), 44100, MPG123_STEREO | MPG123_MONO, MPG123_ENC_SIGNED_16);
  if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK) return out;
  int encoding = 0;
  mpg123_getformat(handle.get(), &out.rate, &out.channels, &encoding);
  std::vector<unsigned char> buffer(1 << 16);
  for (;;) {
    size_t done = 0;
    const int result = mpg123_read(handle.get(), buffer.data(), buffer.size(), &done);
    const auto* shorts = reinterpret_cast<const short*>(buffer.data());
    // done counts bytes, so it is halved to count shorts: a full 65536-byte buffer gives 32768
    // shorts, which is 16384 stereo frames.
    out.samples.insert(out.samples.end(), shorts, shorts + done / sizeof(short));
    if (result == MPG123_DONE) break;
    // A format change keeps the loop reading. Any other result that is not OK stops it and keeps
    // whatever was already decoded.
    if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
  }
  mpg123_info(handle.get(), &out.info);
  mpg123_close(handle.get());
  return out;
}

// The static decodes the file once, and all three tests share that one buffer.
const Decoded& track() {
  static const Decoded decoded = decode(assetRoot() / "assets" / "lofi.mp3");
  return decoded;
}

TEST(MusicTrack, IsA128kStereoMp3OfAboutFiveMinutes) {
  const Decoded& music = track();
  EXPECT_EQ(music.rate, 44100);
  EXPECT_EQ(music.channels, 2);
  EXPECT_EQ(music.info.version, MPG123_1_0);
  EXPECT_EQ(music.info.layer, 3);
  EXPECT_EQ(music.info.bitrate, 128);
  // Interleaved stereo holds two shorts per frame, so 300 s is 300 × 44100 × 2 = 26,460,000
  // shorts.
  const double seconds = static_cast<double>(music.samples.size()) / 2 / 44100;
  EXPECT_NEAR(seconds, 300, 0.05);
}

TEST(MusicTrack, IsQuietEnoughToSitUnder) {
  const std::vector<short>& s = track().samples;
  ASSERT_FALSE(s.empty());
  double sum = 0;
  int peak = 0;
  for (short v : s) {
    sum += static_cast<double>(v) * v;
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  // RMS relative to full scale: an RMS of 3277 gives 20·log10(0.1) = −20 dB.
  const double rmsDb = 20 * std::log10(std::sqrt(sum / static_cast<double>(s.size())) / 32768.0);
  EXPECT_LT(peak, 32768 * 0.4) << "peaks stay well under full scale";
  EXPECT_LT(rmsDb, -18);
  EXPECT_GT(rmsDb, -40) << "but it is audible";
}

TEST(MusicTrack, LoopsWithoutAClickAtTheSeam) {
  const std::vector<short>& s = track().samples;
  ASSERT_GT(s.size(), 4u);
  // The step from the last frame to the first is no bigger than the steps the music makes anyway.
  std::vector<int> steps;
  // Each even-indexed sample is set against the even-indexed sample two places before it, so a
  // step is measured within one interleaved slot.
  for (std::size_t i = 2; i < s.size(); i += 2) steps.push_back(std::abs(s[i] - s[i - 2]));
  // nth_element moves the 99th-percentile step into place without a full sort: with 1000 steps it
  // is index 990.
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
  const int typical = steps[steps.size() * 99 / 100];
  for (std::size_t channel = 0; channel < 2; ++channel) {
    // The first frame's sample is compared with the last frame's sample in the same channel, found
    // at s.size() − 2 + channel.
    const int seam = std::abs(s[channel] - s[s.size() - 2 + channel]);
    EXPECT_LE(seam, typical) << "channel " << channel;
  }
}

}  // namespace
}  // namespace nook::test
