// The painter without a GPU: what its draw lists hold and in which hand-overs, and what it
// does with a push/pop mismatch.
#include "ui/painter.h"

#include <gtest/gtest.h>

#include "ui/texture.h"

namespace nook::ui {
namespace {

// What one hand-over held, copied while the lists' spans are good.
struct Handed {
  // Copies of the clear colour, the batches and the vertex count, taken inside the submit
  // callback.
  std::optional<Colour> clear;
  std::vector<DrawBatch> batches;
  std::size_t vertices = 0;
};

class PainterLists : public ::testing::Test {
 protected:
  TextShaper shaper_;
  std::vector<Handed> handed_;
  // Every hand-over is recorded. Each must measure 200 by 100, which is begin's 100 by 50 at scale
  // 2, and must carry an atlas.
  Painter painter_{shaper_, [this](const DrawList& list) {
                     handed_.push_back({list.clear, {list.batches.begin(), list.batches.end()}, list.vertices.size()});
                     EXPECT_EQ(list.width, 200);
                     EXPECT_EQ(list.height, 100);
                     EXPECT_NE(list.atlas, nullptr);
                   }};
};

// The box and the text share the atlas run. The two images of one picture merge into a single run
// of 12 vertices, 6 per quad, which ends at the last vertex.
TEST_F(PainterLists, AFrameIsHandedOverOnceAtItsEndInRunsPerTexture) {
  const Texture picture(RgbaImage(2, 2, rgba8(0x102030)));
  painter_.begin({100, 50}, 2);
  painter_.box({0, 0, 10, 10}, {Colour::hex(0xffffff)});
  painter_.textLine("Hi", TextStyle{14}, {0, 20}, Colour::hex(0));
  painter_.image(picture, {20, 0, 10, 10});
  painter_.image(picture, {40, 0, 10, 10});
  EXPECT_TRUE(handed_.empty()) << "nothing is handed over before the end";
  painter_.end();

  ASSERT_EQ(handed_.size(), 1u);
  const std::vector<DrawBatch>& batches = handed_[0].batches;
  ASSERT_EQ(batches.size(), 2u) << "the box and the text sample the atlas, both images the picture";
  EXPECT_EQ(batches[0].pixels, nullptr);
  EXPECT_EQ(batches[1].pixels, picture.pixels());
  EXPECT_EQ(batches[1].count, 12u);
  EXPECT_EQ(batches[1].first + batches[1].count, handed_[0].vertices);
}

// The box before the clear is handed over alone, the clear goes out with no batches, and the box
// after it starts at vertex 6 because the first box's six vertices already went out.
TEST_F(PainterLists, AClearHandsOverWhatCameBeforeItAndThenTheFill) {
  painter_.begin({100, 50}, 2);
  painter_.box({0, 0, 10, 10}, {Colour::hex(0xffffff)});
  painter_.clear(Colour::hex(0x112233));
  painter_.box({0, 0, 10, 10}, {Colour::hex(0xffffff)});
  painter_.end();

  ASSERT_EQ(handed_.size(), 3u);
  EXPECT_FALSE(handed_[0].clear);
  EXPECT_EQ(handed_[0].batches.size(), 1u);
  EXPECT_EQ(handed_[1].clear, Colour::hex(0x112233));
  EXPECT_TRUE(handed_[1].batches.empty());
  ASSERT_EQ(handed_[2].batches.size(), 1u);
  EXPECT_EQ(handed_[2].batches[0].first, 6u) << "only what was not handed over yet";
}

// Updating the picture between two draws splits them into two runs, the second naming a version
// one higher.
TEST_F(PainterLists, ARunNamesTheVersionOfThePictureItSamples) {
  Texture picture(RgbaImage(2, 2, rgba8(0x102030)));
  painter_.begin({100, 50}, 2);
  painter_.image(picture, {0, 0, 10, 10});
  picture.update(RgbaImage(2, 2, rgba8(0x302010)));
  painter_.image(picture, {0, 0, 10, 10});
  painter_.end();

  ASSERT_EQ(handed_.size(), 1u);
  ASSERT_EQ(handed_[0].batches.size(), 2u);
  EXPECT_EQ(handed_[0].batches[0].version + 1, handed_[0].batches[1].version);
}

using Pop = void (Painter::*)();

// Each pop on an empty stack must end the program with its message. EXPECT_DEATH runs the pop in a
// child process, so the painter in the test process can begin afresh for each case.
TEST(PainterMisuse, APopWithoutItsPushStopsTheProgram) {
  const struct {
    Pop pop;
    const char* message;
  } cases[] = {
      {&Painter::popClip, "popClip without its pushClip"},
      {&Painter::popOpacity, "popOpacity without its pushOpacity"},
      {&Painter::popTranslation, "popTranslation without its pushTranslation"},
  };
  TextShaper shaper;
  Painter painter(shaper, [](const DrawList&) {});
  for (const auto& c : cases) {
    painter.begin({100, 50}, 1);
    EXPECT_DEATH((painter.*c.pop)(), c.message);
  }
}

}  // namespace
}  // namespace nook::ui
