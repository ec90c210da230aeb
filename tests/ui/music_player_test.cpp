// The music player: when sound may play, the gain curve and glide, and the track's loop seam.
#include "ui/music_player.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "ui/mp3_loop.h"

namespace nook::ui {
namespace {

// Reads the whole baked track from the build's asset root. It gives nullopt when the file cannot
// be opened, so SetUp can stop with a hint.
std::optional<std::string> bakedTrack() {
  const std::filesystem::path path = std::filesystem::path(NOOK_BINARY_DIR) / "asset-root" / "assets" / "lofi.mp3";
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// An output that records what the player asked of it and lets the test pull samples.
struct FakeOutput : platform::AudioOutput {
  // The log is shared between the test and the output the player owns. This lets a test switch
  // refusals on and off and inspect state after the output has been moved into the player.
  struct Log {
    int opens = 0;
    int rate = 0;
    bool refuseOpen = false;
    bool refusePlay = false;
    bool playing = false;
    bool closed = false;
    Render render;
  };
  explicit FakeOutput(Log& log) : log(log) {}
  // Every attempt is counted, refused ones too; only an accepted open stores the rate and the
  // render callback.
  bool open(int rate, Render render) override {
    ++log.opens;
    if (log.refuseOpen) return false;
    log.rate = rate;
    log.render = std::move(render);
    return true;
  }
  // Only starting can be refused; a pause always succeeds.
  bool play(bool playing) override {
    if (playing && log.refusePlay) return false;
    log.playing = playing;
    return true;
  }
  // Dropping render lets a test see that the output no longer holds the stream.
  void close() override {
    log.closed = true;
    log.playing = false;
    log.render = nullptr;
  }
  Log& log;
};

// One time constant is 0.08 s, or 3528 steps at 44100 Hz. Gliding from 0 to 0.25 over that time
// reaches 0.25 * (1 - e^-1), about 0.158. A further second, 12.5 time constants, leaves the glide
// within 1e-6 of 0.25.
TEST(GainGlide, CoversSixtyThreePercentPerTimeConstant) {
  const double rate = 44100;
  GainGlide glide(rate, 0.08, 0);
  glide.setTarget(0.25);
  for (int i = 0; i < static_cast<int>(rate * 0.08); ++i) glide.step();
  EXPECT_NEAR(glide.value(), 0.25 * (1 - std::exp(-1.0)), 1e-3);
  double previous = glide.value();
  for (int i = 0; i < static_cast<int>(rate); ++i) {
    const double g = glide.step();
    ASSERT_GE(g, previous) << "the glide never overshoots or turns back";
    previous = g;
  }
  EXPECT_NEAR(glide.value(), 0.25, 1e-6);
}

class MusicPlayerTest : public ::testing::Test {
 protected:
  // An ASSERT in SetUp ends the test before its body runs when the track is absent.
  void SetUp() override {
    track = bakedTrack();
    ASSERT_TRUE(track) << "the baked track is missing: build the target nook_asset_root first";
  }
  // The desktop's track, whose failure call is kept for the page's case.
  std::unique_ptr<MusicPlayer> make() {
    // The opener counts its calls and keeps the failure callback the player hands it, so a test
    // can report a failure later through failed. Each open decodes a fresh Mp3Loop from the same
    // bytes.
    return std::make_unique<MusicPlayer>(
        [this](TrackFailed told) -> std::unique_ptr<MusicTrack> {
          ++reads;
          failed = std::move(told);
          return Mp3Loop::open(*track);
        },
        std::make_unique<FakeOutput>(log));
  }
  std::optional<std::string> track;
  int reads = 0;  // opens of the track
  // Holds the callback from the latest open; it is empty until the player first opens the track.
  TrackFailed failed;
  FakeOutput::Log log;
};

// The gesture comes first, and setting a volume alone then starts playback, reading the track and
// opening the output at 44100 Hz. The target gain is 0.25 at volume 0.5 and 1 at volume 1.
TEST_F(MusicPlayerTest, SilentUntilAGestureAVolumeAndAVisibleWindow) {
  auto music = make();
  music->gesture();
  EXPECT_FALSE(music->playing()) << "the volume is 0 until the settings are applied";
  EXPECT_EQ(log.opens, 0);
  EXPECT_EQ(reads, 0) << "the track is read at the first play";
  music->setVolume(0.5);
  EXPECT_TRUE(music->playing());
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(log.rate, 44100);
  EXPECT_DOUBLE_EQ(music->targetGain(), 0.25);
  music->setVolume(1);
  EXPECT_DOUBLE_EQ(music->targetGain(), 1);

  // Hiding and showing the window pause and resume the same output. Neither reads nor opens rise
  // through any of this.
  music->setVisible(false);
  EXPECT_FALSE(log.playing);
  music->setVisible(true);
  EXPECT_TRUE(log.playing);
  EXPECT_EQ(reads, 1) << "a pause keeps the decoder";
  music->setVolume(0);
  EXPECT_FALSE(log.playing) << "volume 0 pauses";
  music->setVolume(0.3);
  EXPECT_TRUE(log.playing) << "and raising it resumes without a new gesture";
  EXPECT_EQ(log.opens, 1);
}

TEST_F(MusicPlayerTest, PressesOfEveryKindUnlockAndNothingElseDoes) {
  using platform::Event;
  using platform::KeyEvent;
  using platform::PointerEvent;
  using platform::PointerKind;
  using platform::PointerPhase;
  using platform::ResizeEvent;
  using platform::WheelEvent;
  struct Case {
    const char* name;
    Event event;
    bool unlocks;
  };
  const Case cases[] = {
      {"a pointer press", PointerEvent{PointerPhase::down, 5, 5}, true},
      {"a touch", PointerEvent{PointerPhase::down, 5, 5, PointerKind::touch}, true},
      {"a key", KeyEvent{"a"}, true},
      {"a pointer moving", PointerEvent{PointerPhase::move, 5, 5}, false},
      {"a pointer let go", PointerEvent{PointerPhase::up, 5, 5}, false},
      {"a touch lifted", PointerEvent{PointerPhase::up, 5, 5, PointerKind::touch}, true},
      {"a touch moving", PointerEvent{PointerPhase::move, 5, 5, PointerKind::touch}, false},
      {"a touch cancelled", PointerEvent{PointerPhase::cancel, 5, 5, PointerKind::touch}, false},
      {"the wheel", WheelEvent{5, 5, 10}, false},
      {"a resize", ResizeEvent{{800, 600}}, false},
  };
  // Each case makes a fresh player that already has volume 0.5, so unlocking and playing coincide.
  // A mouse release does not unlock, but a touch lift does, and no move, cancel, wheel or resize
  // does.
  for (const Case& c : cases) {
    auto music = make();
    music->setVolume(0.5);
    music->hear(c.event);
    EXPECT_EQ(music->unlocked(), c.unlocks) << c.name;
    EXPECT_EQ(music->playing(), c.unlocks) << c.name;
  }
}

// A refused open leaves the player locked, so the next gesture tries again.
TEST_F(MusicPlayerTest, ARefusedStartWaitsForTheNextGesture) {
  auto music = make();
  music->setVolume(0.5);
  log.refuseOpen = true;
  music->gesture();
  EXPECT_FALSE(music->playing());
  EXPECT_FALSE(music->unlocked());
  log.refuseOpen = false;
  music->gesture();
  EXPECT_TRUE(music->playing());
}

// A page's browser lets a touch start sound only as it lifts: a start refused at the press is
// tried again then.
TEST_F(MusicPlayerTest, AStartRefusedAtATouchIsTriedAgainAsItLifts) {
  using namespace platform;
  // With play refused, the output is already open, so the lift retries only play; opens and reads
  // stay at 1.
  auto music = make();
  music->setVolume(0.5);
  log.refusePlay = true;
  music->hear(PointerEvent{PointerPhase::down, 5, 5, PointerKind::touch});
  EXPECT_FALSE(music->playing());
  EXPECT_FALSE(music->unlocked());
  log.refusePlay = false;
  music->hear(PointerEvent{PointerPhase::up, 5, 5, PointerKind::touch});
  EXPECT_TRUE(music->playing());
  EXPECT_TRUE(log.playing);
  EXPECT_EQ(log.opens, 1) << "the open output is kept";
  EXPECT_EQ(reads, 1);
}

// The page's browser decodes the track after the player has started; when it cannot, the
// player ends as the desktop's does with a track it cannot decode: silent, and never retried.
TEST_F(MusicPlayerTest, ATrackThatFailsAfterItOpenedLeavesSilenceForGood) {
  struct Case {
    const char* name;
    bool hidden;  // paused when the failure comes
  };
  for (const Case& c : {Case{"while playing", false}, Case{"while paused", true}}) {
    // The fixture lives across both cases, so the log and the read count are reset for each new
    // player.
    log = {};
    reads = 0;
    auto music = make();
    music->setVolume(0.5);
    music->gesture();
    ASSERT_TRUE(music->playing()) << c.name;
    music->setVisible(!c.hidden);
    ASSERT_TRUE(failed) << c.name;
    // An unplayable track ends the player for good. Afterwards showing the window, raising the
    // volume and pressing a key leave reads and opens at 1, while the new volume is still stored.
    failed(TrackFailure::unplayable);
    EXPECT_FALSE(music->playing()) << c.name;
    EXPECT_FALSE(log.playing) << c.name;
    EXPECT_TRUE(log.closed) << c.name;
    EXPECT_FALSE(log.render) << c.name << ": the output still holds the stream";

    music->setVisible(true);
    music->setVolume(0.8);
    music->hear(platform::KeyEvent{"a"});
    EXPECT_FALSE(music->playing()) << c.name;
    EXPECT_EQ(reads, 1) << c.name << ": the track was read again";
    EXPECT_EQ(log.opens, 1) << c.name << ": the output was opened again";
    EXPECT_DOUBLE_EQ(music->volume(), 0.8) << c.name << ": the volume is still kept";
  }
}

// A track the connection failed to bring is opened once more at the next gesture, not before;
// when that fails too, the player stays silent.
TEST_F(MusicPlayerTest, ATrackTheConnectionFailedToBringIsTriedOnceMoreAtTheNextGesture) {
  // After an unreachable failure, volume and visibility changes do not reopen the track; only the
  // next key does. A second unreachable failure leaves the player silent for good.
  auto music = make();
  music->setVolume(0.5);
  music->gesture();
  ASSERT_TRUE(failed);
  failed(TrackFailure::unreachable);
  EXPECT_FALSE(music->playing());
  EXPECT_TRUE(log.closed);
  music->setVolume(0.6);
  music->setVisible(true);
  EXPECT_EQ(reads, 1) << "opened again before a gesture";
  EXPECT_FALSE(music->playing());

  music->hear(platform::KeyEvent{"a"});
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(log.opens, 2);
  EXPECT_TRUE(music->playing());
  EXPECT_TRUE(log.playing);

  // failed now holds the callback handed over at the second open.
  failed(TrackFailure::unreachable);
  EXPECT_FALSE(music->playing());
  music->hear(platform::KeyEvent{"a"});
  EXPECT_EQ(reads, 2) << "tried a third time";
  EXPECT_FALSE(music->playing());
}

// After dispose, neither a new volume nor a gesture restarts the output.
TEST_F(MusicPlayerTest, DisposeStopsForGood) {
  auto music = make();
  music->setVolume(0.5);
  music->gesture();
  music->dispose();
  EXPECT_TRUE(log.closed);
  EXPECT_FALSE(log.playing);
  music->setVolume(1);
  music->gesture();
  EXPECT_FALSE(log.playing);
}

// Volume 0.5 scales the output by 0.25 from the first sample, with no glide up from 0. Every 997th
// value is compared against a second decoder that reads the same frames in step. The buffers hold
// two floats per frame.
TEST_F(MusicPlayerTest, SamplesStartAtTheStartingVolumeAndGlideToANewOne) {
  auto music = make();
  music->setVolume(0.5);
  music->gesture();
  ASSERT_TRUE(log.render);
  // Compare the scaled output with the decoder's own samples.
  auto reference = Mp3Loop::open(*track);
  std::vector<float> raw(2 * 44100), out(2 * 44100);
  reference->read(raw.data(), 44100);
  log.render(out.data(), 44100);
  for (std::size_t i = 0; i < raw.size(); i += 997) ASSERT_NEAR(out[i], raw[i] * 0.25f, 1e-6);

  // After volume 1, the glide starts from 0.25. At one time constant, 3528 frames, the gain should
  // be 0.25 + 0.75 * (1 - e^-1), about 0.724, and about 1 by the end of the second.
  music->setVolume(1);
  reference->read(raw.data(), 44100);
  log.render(out.data(), 44100);
  const std::size_t oneGlide = static_cast<std::size_t>(44100 * 0.08);
  double gainAt = 0;
  // Takes the ratio of left-channel values near frame 3528, skipping near-silent ones where the
  // division would be noisy; the last usable ratio counts.
  for (std::size_t i = oneGlide - 50; i < oneGlide + 50; ++i)
    if (std::abs(raw[2 * i]) > 1e-3) gainAt = out[2 * i] / raw[2 * i];
  EXPECT_NEAR(gainAt, 0.25 + 0.75 * (1 - std::exp(-1.0)), 0.01);
  EXPECT_NEAR(out.back() / raw.back(), 1, 1e-3);
}

// The track is about 300 s at 44100 frames per second. The loop is read in whole chunks until less
// than one chunk remains. One read then covers the rest plus another chunk, and the values after
// the last real frame must equal a fresh decoder's first chunk.
TEST_F(MusicPlayerTest, TheLoopContinuesFromTheStartWithoutAGap) {
  auto loop = Mp3Loop::open(*track);
  auto fresh = Mp3Loop::open(*track);
  ASSERT_TRUE(loop && fresh);
  EXPECT_NEAR(static_cast<double>(loop->length()) / 44100, 300, 0.05);
  constexpr std::size_t chunk = 4096;
  std::vector<float> first(2 * chunk), buffer(2 * chunk);
  fresh->read(first.data(), chunk);
  // Read up to just before the end, then across the seam: the frames after the end are the
  // track's first frames, with nothing in between.
  std::size_t done = 0;
  while (done + chunk <= loop->length()) {
    loop->read(buffer.data(), chunk);
    done += chunk;
  }
  // rest is less than one chunk, so seam's values from 2 * rest on lie past the track's end.
  const std::size_t rest = loop->length() - done;
  std::vector<float> seam(2 * (rest + chunk));
  loop->read(seam.data(), rest + chunk);
  for (std::size_t i = 0; i < 2 * chunk; ++i) ASSERT_EQ(seam[2 * rest + i], first[i]) << "sample " << i;
}

// Both the empty input and 4096 bytes of x make open return null.
TEST(Mp3Loop, RefusesBytesThatAreNoMusic) {
  EXPECT_EQ(Mp3Loop::open(""), nullptr);
  EXPECT_EQ(Mp3Loop::open(std::string(4096, 'x')), nullptr);
}

// The desktop's opener reads the file only when the player opens the track, and answers none
// for a missing file or one that is no music.
TEST(Mp3Track, ReadsTheFileWhenOpenedAndRefusesWhatIsNoMusic) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    bool opens;
  };
  const Case cases[] = {
      {"the baked track", bakedTrack(), true},
      {"a missing file", std::nullopt, false},
      {"bytes that are no music", std::string(4096, 'x'), false},
  };
  for (const Case& c : cases) {
    int reads = 0;
    TrackOpener open = mp3Track([&] {
      ++reads;
      return c.file;
    });
    // The counts before and after the call show that the file is fetched only when the opener
    // runs, and once per call.
    EXPECT_EQ(reads, 0) << c.name;
    // The failure callback fails the test if a decoded track ever reports a failure.
    std::unique_ptr<MusicTrack> track = open([](TrackFailure) { ADD_FAILURE() << "a decoded track never fails"; });
    EXPECT_EQ(reads, 1) << c.name;
    ASSERT_EQ(track != nullptr, c.opens) << c.name;
    if (track) {
      EXPECT_EQ(track->rate(), 44100) << c.name;
    }
  }
}

// A track that cannot be opened leaves the player silent, and is not tried again.
TEST(MusicPlayer, ATrackThatCannotBeOpenedIsNotTriedAgain) {
  // Hidden at the gesture, the player does not open the track. Showing the window opens it once
  // and gets null, after which neither the output nor a later key tries again.
  int opens = 0;
  FakeOutput::Log log;
  MusicPlayer music(
      [&](const TrackFailed&) -> std::unique_ptr<MusicTrack> {
        ++opens;
        return nullptr;
      },
      std::make_unique<FakeOutput>(log));
  music.setVolume(0.5);
  music.setVisible(false);
  music.gesture();
  EXPECT_EQ(opens, 0);
  music.setVisible(true);
  EXPECT_EQ(opens, 1);
  EXPECT_FALSE(music.playing()) << "without a track the player stays silent";
  EXPECT_EQ(log.opens, 0);
  music.hear(platform::KeyEvent{"a"});
  EXPECT_EQ(opens, 1) << "a track that cannot be opened is not tried again";
}

}  // namespace
}  // namespace nook::ui
