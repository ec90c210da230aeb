// The lo-fi loop's synthesiser. All randomness is the baker's fixed hash, so the
// track is the same on every build.
//
// Arrangement: a four-bar progression Dm9 - G13 - Cmaj9 - Am9 repeated 25 times;
// the drums rest in some stretches and a sparse pentatonic melody comes and goes.
#include "tools/bake/lofi_track.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/bake/bake_context.h"

namespace nook::bake {

namespace {

constexpr int kRate = 44100;
constexpr double kBeat = 0.75;  // seconds: 80 beats a minute
constexpr int kBars = 100;
constexpr double kTau = 6.283185307179586;

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Adds samples into the loop buffer, wrapping at its end.
class Loop {
 public:
  explicit Loop(std::size_t frames) : left_(frames, 0.0), right_(frames, 0.0) {}
  std::size_t frames() const { return left_.size(); }
  void add(std::size_t frame, double value, double pan) {
    const std::size_t i = frame % left_.size();
    left_[i] += value * std::sqrt(0.5 * (1.0 - pan));
    right_[i] += value * std::sqrt(0.5 * (1.0 + pan));
  }
  std::vector<double>& left() { return left_; }
  std::vector<double>& right() { return right_; }

 private:
  std::vector<double> left_;
  std::vector<double> right_;
};

std::size_t frameAt(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kRate)); }

// A soft electric-piano note: a sine carrier phase-modulated by its own
// frequency, the brightness fading faster than the tone, with a slow wobble
// like a tired tape.
void piano(Loop& loop, double start, double note, double length, double velocity, double pan) {
  const double hz = midiHz(note);
  const double ring = length + 0.6;
  const std::size_t begin = frameAt(start);
  const auto count = static_cast<std::size_t>(ring * kRate);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double absolute = start + t;
    const double wobble = 1.0 + 0.0016 * std::sin(kTau * 0.5 * absolute);
    phase += kTau * hz * wobble / kRate;
    const double index = 0.25 + 1.1 * std::exp(-t / 0.35);
    const double attack = std::min(1.0, t / 0.006);
    const double release = t > length ? std::exp(-(t - length) / 0.18) : 1.0;
    const double envelope = attack * std::exp(-t / 2.2) * release;
    const double tone = std::sin(phase + index * std::sin(phase)) + 0.18 * std::sin(2 * phase);
    loop.add(begin + i, tone * envelope * velocity, pan);
  }
}

void bass(Loop& loop, double start, double note, double length) {
  const double hz = midiHz(note);
  const std::size_t begin = frameAt(start);
  const auto count = static_cast<std::size_t>((length + 0.3) * kRate);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / 0.012);
    const double release = t > length ? std::exp(-(t - length) / 0.08) : 1.0;
    const double envelope = attack * (0.55 + 0.45 * std::exp(-t / 0.5)) * release;
    const double phase = kTau * hz * t;
    loop.add(begin + i, (std::sin(phase) + 0.22 * std::sin(2 * phase)) * envelope * 0.5, 0);
  }
}

void kick(Loop& loop, double start, double velocity) {
  const std::size_t begin = frameAt(start);
  double phase = 0;
  for (std::size_t i = 0; i < frameAt(0.35); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 46 + 70 * std::exp(-t / 0.03);
    phase += kTau * hz / kRate;
    loop.add(begin + i, std::sin(phase) * std::exp(-t / 0.14) * velocity, 0);
  }
}

// Noise bursts for the snare (body plus brushed noise) and the hats.
void noiseHit(Loop& loop, double start, double decay, double brightness, double body, double velocity, double pan,
              std::uint32_t seed) {
  const std::size_t begin = frameAt(start);
  double low = 0;
  for (std::size_t i = 0; i < frameAt(decay * 6); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double white = hash01(seed, static_cast<std::uint32_t>(i)) * 2 - 1;
    low += (white - low) * brightness;
    const double noise = brightness > 0.5 ? white - low : low;
    const double tone = body > 0 ? body * std::sin(kTau * 185 * t) * std::exp(-t / 0.05) : 0.0;
    loop.add(begin + i, (noise + tone) * std::exp(-t / decay) * velocity, pan);
  }
}

struct Chord {
  int bass;
  std::array<int, 4> voicing;
};

// Dm9, G13, Cmaj9, Am9: the same four bars all the way round.
constexpr Chord kProgression[] = {
    {38, {53, 57, 60, 64}},
    {43, {53, 59, 64, 57}},
    {36, {52, 55, 59, 62}},
    {45, {55, 60, 64, 59}},
};
constexpr int kPentatonic[] = {72, 74, 76, 79, 81, 84};

bool drumsPlay(int bar) {
  const int section = bar / 8;
  return section % 6 != 0 || bar % 8 >= 6;  // every sixth stretch of eight bars rests (mostly)
}

bool melodyPlays(int bar) { return (bar / 16) % 2 == 1; }

void arrange(Loop& loop) {
  for (int bar = 0; bar < kBars; ++bar) {
    const double t0 = bar * 4 * kBeat;
    const Chord& chord = kProgression[bar % 4];
    const auto b = static_cast<std::uint32_t>(bar);
    // Chords: a gentle strum on one, a softer push on the "and" of two.
    for (std::size_t n = 0; n < chord.voicing.size(); ++n) {
      const double strum = 0.012 * static_cast<double>(n);
      const double pan = -0.35 + 0.23 * static_cast<double>(n);
      piano(loop, t0 + strum, chord.voicing[n], 2.4 * kBeat, 0.16, pan);
      if (hash01(201, b) < 0.7) piano(loop, t0 + 2.5 * kBeat + strum, chord.voicing[n], 1.3 * kBeat, 0.09, pan);
    }
    bass(loop, t0, chord.bass, 2.3 * kBeat);
    bass(loop, t0 + 2.5 * kBeat, chord.bass + (hash01(202, b) < 0.3 ? 7 : 0), 1.3 * kBeat);

    if (drumsPlay(bar)) {
      kick(loop, t0, 0.55);
      kick(loop, t0 + 2 * kBeat + (hash01(203, b) < 0.4 ? 0.5 * kBeat : 0), 0.45);
      noiseHit(loop, t0 + kBeat, 0.09, 0.12, 0.25, 0.16, 0.05, 300 + b);
      noiseHit(loop, t0 + 3 * kBeat, 0.09, 0.12, 0.25, 0.16, 0.05, 400 + b);
      for (int eighth = 0; eighth < 8; ++eighth) {
        // Swung eighths: the off-beat comes late.
        const double at = t0 + (eighth / 2) * kBeat + (eighth % 2 == 1 ? 0.62 * kBeat : 0);
        const double velocity = eighth % 2 == 0 ? 0.05 : 0.03;
        noiseHit(loop, at, 0.025, 0.9, 0, velocity, 0.3, 500 + b * 8 + static_cast<std::uint32_t>(eighth));
      }
    }
    if (melodyPlays(bar)) {
      for (int step = 0; step < 8; ++step) {
        const auto s = static_cast<std::uint32_t>(step);
        if (hash01(204, b, s) > 0.28) continue;
        const int note = kPentatonic[hash32(205, b, s) % 6];
        piano(loop, t0 + step * 0.5 * kBeat, note, 0.8 * kBeat, 0.07, 0.2);
      }
    }
  }
}

// Vinyl: a faint rumble and the odd crackle, spread over the whole loop.
void vinyl(Loop& loop) {
  double rumble = 0;
  for (std::size_t i = 0; i < loop.frames(); ++i) {
    const double white = hash01(601, static_cast<std::uint32_t>(i)) * 2 - 1;
    rumble += (white - rumble) * 0.02;
    loop.add(i, rumble * 0.012, 0);
  }
  const std::size_t crackles = loop.frames() / kRate * 6;
  for (std::size_t c = 0; c < crackles; ++c) {
    const auto k = static_cast<std::uint32_t>(c);
    const auto at = static_cast<std::size_t>(hash01(602, k) * static_cast<double>(loop.frames()));
    const double amplitude = 0.004 + 0.012 * hash01(603, k) * hash01(604, k);
    const double pan = hash01(605, k) * 1.4 - 0.7;
    for (std::size_t i = 0; i < 60; ++i)
      loop.add(at + i, amplitude * std::exp(-static_cast<double>(i) / 9.0) * (i % 2 == 0 ? 1 : -1), pan);
  }
}

// A one-pole low-pass for warmth. It runs round the loop twice so that its
// state at the start equals its state at the end.
void warm(std::vector<double>& channel, double cutoffHz) {
  const double a = 1.0 - std::exp(-kTau * cutoffHz / kRate);
  double state = 0;
  for (double sample : channel) state += (sample - state) * a;
  for (double& sample : channel) {
    state += (sample - state) * a;
    sample = state;
  }
}

}  // namespace

StereoSamples synthesiseLofi() {
  Loop loop(frameAt(kBars * 4 * kBeat));
  arrange(loop);
  vinyl(loop);
  warm(loop.left(), 4200);
  warm(loop.right(), 4200);

  // Quiet enough to sit under: the loudest sample at about -12 dBFS, with a soft knee.
  double peak = 0;
  for (std::size_t i = 0; i < loop.frames(); ++i)
    peak = std::max({peak, std::abs(loop.left()[i]), std::abs(loop.right()[i])});
  const double gain = peak > 0 ? 0.25 / peak : 1.0;
  StereoSamples out;
  out.sampleRate = kRate;
  out.left.resize(loop.frames());
  out.right.resize(loop.frames());
  for (std::size_t i = 0; i < loop.frames(); ++i) {
    out.left[i] = static_cast<float>(std::tanh(loop.left()[i] * gain * 1.2) / 1.2);
    out.right[i] = static_cast<float>(std::tanh(loop.right()[i] * gain * 1.2) / 1.2);
  }
  return out;
}

}  // namespace nook::bake
