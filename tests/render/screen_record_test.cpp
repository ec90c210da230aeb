// Showing the picture again only where it changed or was painted over must leave the screen as
// showing it whole would, and must really leave the rest alone.
#include "render/screen_record.h"

#include <cstring>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "render/gl_objects.h"
#include "tests/render/fixtures.h"
#include "tests/render/headless_gl.h"

namespace nook::render {
namespace {

using testing::lookAt;

// Byte i is the low 8 bits of i x 7, so neighbouring pixels differ, and one picture can be
// compared with another byte by byte.
std::vector<std::uint8_t> picture(int width, int height) {
  std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7);
  return pixels;
}

void change(std::vector<std::uint8_t>& pixels, int width, int x, int y) {
  // Flipping bit 6 of a pixel's green byte changes that one pixel and nothing else.
  pixels[(std::size_t(y) * width + x) * 4 + 1] ^= 0x40;
}

TEST(ScreenRecord, ChangedBlocksCoverEveryChangeInFewRectangles) {
  // Blocks are 16 pixels square, so 40 = 16 + 16 + 8 and the 36 rows end in a block only 4 high.
  const int width = 40;  // the last column of blocks is 8 pixels wide
  const int height = 36;
  const std::vector<std::uint8_t> before = picture(width, height);
  const struct {
    std::vector<std::pair<int, int>> changes;
    std::vector<Viewport> blocks;
    const char* what;
  } cases[] = {
      {{}, {}, "nothing changed"},
      {{{17, 3}}, {{16, 0, 16, 16}}, "one pixel"},
      {{{39, 35}}, {{32, 32, 8, 4}}, "the last pixel, in the cut blocks of the edges"},
      {{{2, 2}, {20, 5}}, {{0, 0, 32, 16}}, "neighbours in a row are joined"},
      {{{2, 2}, {35, 5}}, {{0, 0, 16, 16}, {32, 0, 8, 16}}, "a gap keeps two"},
      {{{20, 2}, {20, 20}, {20, 33}}, {{16, 0, 16, 36}}, "the same columns in rows above are joined"},
      {{{20, 2}, {5, 20}}, {{16, 0, 16, 16}, {0, 16, 16, 16}}, "other columns are not"},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> after = before;
    for (const auto& [x, y] : c.changes) change(after, width, x, y);
    // Worked through: the pixel (17, 3) falls in block column 1, row 0, which gives {16, 0, 16,
    // 16}; (39, 35) falls in the cut corner block {32, 32, 8, 4}.
    EXPECT_EQ(changedBlocks(before, after, width, height), c.blocks) << c.what;
  }
  // A picture one row shorter cannot be compared block by block, so the whole screen is reported.
  EXPECT_EQ(changedBlocks(before, picture(width, height - 1), width, height),
            (std::vector<Viewport>{{0, 0, width, height}}))
      << "pictures of another size are all new";
}

TEST(ScreenRecord, TheShownAreaHoldsEveryScreenPixelThatSamplesTheRectangle) {
  const struct {
    int width, height;
    Viewport viewport;
  } cases[] = {
      {240, 144, {0, 0, 1000, 600}},  // 4.17 times, in steps of 4 and 5
      {160, 224, {0, 20, 400, 560}},  // 2.5 times, with a margin below
      {160, 144, {7, 3, 160, 144}},   // one to one, moved
  };
  // The rectangle covers picture pixels 16 to 31 across and 32 to 47 down.
  const Viewport rect{16, 32, 16, 16};
  for (const auto& c : cases) {
    // The area must contain every screen pixel that samples the rectangle; below, its width may
    // exceed the exact span by at most 3, and for the first case that is ceil(16 x 1000 / 240) + 3
    // = 70.
    const Viewport area = shownArea(rect, c.width, c.height, c.viewport);
    EXPECT_EQ(clipped(area, c.viewport), area) << "inside the viewport";
    for (int y = c.viewport.y; y < c.viewport.y + c.viewport.height; ++y)
      for (int x = c.viewport.x; x < c.viewport.x + c.viewport.width; ++x) {
        // The picture pixel a nearest-sampling enlargement shows here.
        const int px = int((2 * (x - c.viewport.x) + 1) * c.width / (2 * c.viewport.width));
        // Each screen pixel samples the picture at its own centre; with 240 pixels over 1000,
        // screen x = 4 gives (9 x 240) / 2000 = 1, which is picture column 1.
        const int py = int((2 * (y - c.viewport.y) + 1) * c.height / (2 * c.viewport.height));
        const bool sampled = px >= rect.x && px < rect.x + rect.width && py >= rect.y && py < rect.y + rect.height;
        const bool inArea = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
        if (sampled) {
          ASSERT_TRUE(inArea) << x << ", " << y;
        }
      }
    // A pixel's margin at most on each side of the exact span.
    EXPECT_LE(area.width, (rect.width * c.viewport.width + c.width - 1) / c.width + 3);
  }
}

TEST(ScreenRecord, AScreenThatLosesItsFrameOrChangesSizeIsForgotten) {
  ScreenRecord record;
  // The first argument is true for an off-screen framebuffer that keeps its frames; even so,
  // nothing has been shown yet, so the record stays unknown.
  record.look(true, 100, 50);
  EXPECT_TRUE(record.unknown) << "nothing was shown yet";
  // shown stands in for having shown the picture and noted a rectangle drawn over it.
  const auto shown = [&] {
    record.unknown = false;
    record.drawnOver = {{1, 2, 3, 4}};
  };
  shown();
  record.look(true, 100, 50);
  EXPECT_FALSE(record.unknown) << "the same off-screen framebuffer";
  EXPECT_EQ(record.drawnOver.size(), 1u);
  shown();
  // Only the height changed, yet the record forgets the screen and drops what was drawn over.
  record.look(true, 100, 60);
  EXPECT_TRUE(record.unknown) << "resized";
  EXPECT_TRUE(record.drawnOver.empty());
  shown();
  // With false the screen does not keep its frames, so the record cannot be kept across looks.
  record.look(false, 100, 60);
  EXPECT_TRUE(record.unknown) << "a window's back buffer after a swap";
  EXPECT_FALSE(record.keepsFrames());

  record.paintedOver = {{0, 0, 10, 10}};
  record.paintSpoilt = false;
  record.forget();
  EXPECT_TRUE(record.paintSpoilt) << "paint on a forgotten screen is gone";
  EXPECT_TRUE(record.paintedOver.empty());
}

TEST(ScreenRecord, NotesWhereItWasDrawnOnSinceThePresent) {
  ScreenRecord record;
  EXPECT_TRUE(record.drawn() && record.changedWhole) << "a new screen has never been presented";
  record.presented();
  record.look(true, 100, 50);
  EXPECT_TRUE(record.changedWhole) << "a new size is a new screen";
  record.presented();
  record.look(true, 100, 50);
  EXPECT_FALSE(record.drawn()) << "looking draws nothing";
  record.shownIn({0, 0, 10, 10});
  record.drew({20, 20, 5, 5});
  // An empty rectangle adds nothing to the changed list.
  record.drew({});
  EXPECT_EQ(record.changed, (std::vector<Viewport>{{0, 0, 10, 10}, {20, 20, 5, 5}}));
  EXPECT_FALSE(record.changedWhole);
  record.presented();
  EXPECT_FALSE(record.drawn());
  // forget must set changedWhole even after a small drawing since the present.
  record.drew({1, 1, 1, 1});
  record.forget();
  EXPECT_TRUE(record.changedWhole) << "a forgotten screen is drawn whole";
}

TEST(ScreenRecord, ManyRectanglesDrawnOnBecomeTheOneAroundThem) {
  ScreenRecord record;
  record.presented();
  // Sixteen small rectangles are still kept one by one.
  for (int i = 0; i < 16; ++i) record.drew({i * 10, 5, 2, 2});
  EXPECT_EQ(record.changed.size(), 16u);
  record.drew({3, 40, 4, 4});
  // The seventeenth replaces them all with the box around them: x from 0 to 150 + 2 = 152, and y
  // from 5 to 40 + 4 = 44, a height of 39.
  EXPECT_EQ(record.changed, (std::vector<Viewport>{{0, 5, 152, 39}}));
}

TEST(ScreenRecord, PaintIsSpoiltOnlyByThePictureShownOverIt) {
  const Viewport card{100, 50, 40, 20};
  struct Case {
    Viewport shown;
    bool spoils;
  };
  // The card covers x from 100 to 139 and y from 50 to 69, so a shown rectangle spoils the paint
  // only if it shares at least one of those pixels.
  const Case cases[] = {
      {{0, 0, 100, 50}, false},    // touches the card's corner from outside
      {{140, 50, 10, 20}, false},  // right beside it
      {{139, 69, 5, 5}, true},     // its last pixel
      {{0, 0, 400, 300}, true},    // the whole screen
      {{110, 55, 2, 2}, true},     // inside
  };
  for (const Case& c : cases) {
    ScreenRecord record;
    record.unknown = false;
    record.paintedOver = {{300, 200, 8, 8}, card};
    record.paintSpoilt = false;
    record.shownIn(c.shown);
    EXPECT_EQ(record.paintSpoilt, c.spoils) << c.shown.x << ", " << c.shown.y;
    // Spoiling marks the paint but leaves its rectangles in place.
    EXPECT_EQ(record.paintedOver.size(), 2u) << "the paint is still where it was";
  }
}

class ScreenRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NOOK_NEED_GL();
    palette_ = testing::testPalette();
    // The setup matches the renderer fixture above, with the lamp lit on the night stage, so every
    // render starts from the same picture.
    room_ = parseRoomDefinition(testing::roomJson(), "rooms/test.json");
    renderer_ = std::make_unique<Renderer>(160, 144, room_, palette_, textures_, nullptr);
    renderer_->setCamera(lookAt({30, -10, 0}, {0, 10, 100}, 160.0 / 144));
    RenderEnvironment env;
    env.stage = "night";
    env.lights = {{"desk", true}};
    renderer_->setEnv(env);
  }

  static std::vector<std::uint8_t> read(const ColourTarget& target) {
    std::vector<std::uint8_t> pixels(std::size_t(target.width) * target.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer.id());
    // An alignment of 1 packs the rows tightly, so row y starts at y x width x 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  static void paint(const ColourTarget& target, const Viewport& rect) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.id());
    glEnable(GL_SCISSOR_TEST);
    // The scissor limits the magenta clear to the rectangle.
    glScissor(rect.x, rect.y, rect.width, rect.height);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }

  static bool inside(const Viewport& rect, int x, int y) {
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
  }

  Palette palette_;
  RoomDefinition room_;
  TextureMap textures_;
  std::unique_ptr<Renderer> renderer_;
};

TEST_F(ScreenRecordTest, OnlyChangesAndWhatWasPaintedOverAreShownAgain) {
  const Viewport viewport{0, 0, 400, 360};
  ColourTarget screen = makeColourTarget(400, 360);
  ColourTarget whole = makeColourTarget(400, 360);
  ScreenRecord record;
  // The first render with a record shows the picture whole and makes the record known.
  renderer_->render(screen.framebuffer.id(), viewport, &record);
  EXPECT_FALSE(record.unknown);
  const std::vector<std::uint8_t> calm = renderer_->pixels();

  // The interface paints a card and tells the record; a corner is painted behind its back.
  const Viewport card{40, 300, 200, 40};
  const Viewport corner{0, 0, 30, 30};
  paint(screen, card);
  // The card is recorded in drawnOver, but the corner is not, so only the card may be shown again
  // for being drawn over.
  record.drawnOver.push_back(card);
  paint(screen, corner);
  // The cat lies down on the floor: its blob changes a few blocks of the picture.
  renderer_->setCatShadow(testing::catOnTheFloorAt(-5, 70));
  renderer_->render(screen.framebuffer.id(), viewport, &record);
  ASSERT_NE(renderer_->pixels(), calm) << "the blob shows";
  // The render consumes drawnOver.
  EXPECT_TRUE(record.drawnOver.empty());
  // A render without a record shows the whole picture, for comparison.
  renderer_->render(whole.framebuffer.id(), viewport);

  const std::vector<std::uint8_t> shown = read(screen);
  const std::vector<std::uint8_t> expected = read(whole);
  int left = 0;
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 400; ++x) {
      const std::size_t at = (std::size_t(y) * 400 + x) * 4;
      if (inside(corner, x, y)) {
        // Corner pixels that are still magenta are counted, since neither the blob nor the record
        // asked for them to be shown again.
        left += shown[at] == 255 && shown[at + 1] == 0 && shown[at + 2] == 255;
        continue;
      }
      ASSERT_EQ(std::memcmp(&shown[at], &expected[at], 4), 0) << "at " << x << ", " << y;
    }
  EXPECT_EQ(left, 30 * 30) << "the unchanged, unrecorded corner was not drawn again";

  // A record that forgot the screen shows the picture whole.
  record.forget();
  renderer_->render(screen.framebuffer.id(), viewport, &record);
  // A forgotten record makes the next render cover the whole screen, corner included.
  EXPECT_EQ(read(screen), expected);
}

TEST_F(ScreenRecordTest, PaintOverThePictureStaysUntilThePictureIsShownUnderIt) {
  const Viewport viewport{0, 0, 400, 360};
  ColourTarget screen = makeColourTarget(400, 360);
  ColourTarget whole = makeColourTarget(400, 360);
  // Where the cat's blob will change the screen: a whole render without and with it.
  renderer_->render(whole.framebuffer.id(), viewport);
  const std::vector<std::uint8_t> calm = read(whole);
  renderer_->setCatShadow(testing::catOnTheFloorAt(-5, 70));
  renderer_->render(whole.framebuffer.id(), viewport);
  const std::vector<std::uint8_t> withBlob = read(whole);
  std::optional<Viewport> changed;
  // The search stops at the first pixel the blob changed; a 6 by 6 box around it, clipped to the
  // viewport, is surely shown again.
  for (int i = 0; i < 400 * 360 && !changed; ++i)
    if (std::memcmp(&calm[std::size_t(i) * 4], &withBlob[std::size_t(i) * 4], 4) != 0)
      changed = clipped({i % 400 - 3, i / 400 - 3, 6, 6}, viewport);
  ASSERT_TRUE(changed) << "the blob shows";
  const Viewport corner{0, 330, 30, 30};
  // Each row of the corner is checked to be unchanged by the blob, so paint there is never shown
  // over.
  for (int y = corner.y; y < corner.y + corner.height; ++y)
    ASSERT_EQ(std::memcmp(&calm[std::size_t(y) * 400 * 4], &withBlob[std::size_t(y) * 400 * 4], 30 * 4), 0);
  renderer_->setCatShadow(std::nullopt);

  struct Case {
    Viewport card;
    bool spoilt;
  };
  // The corner card must survive the blob; the card on the changed pixels must be marked spoilt.
  for (const Case& c : {Case{corner, false}, Case{*changed, true}}) {
    ScreenRecord record;
    // Each case starts with a fresh record and a whole render, and then the card is painted over
    // it.
    renderer_->render(screen.framebuffer.id(), viewport, &record);
    paint(screen, c.card);
    record.paintedOver = {c.card};
    record.paintSpoilt = false;
    renderer_->render(screen.framebuffer.id(), viewport, &record);
    // A render with nothing changed shows nothing again, so the card is left alone.
    EXPECT_FALSE(record.paintSpoilt) << "nothing changed";
    renderer_->setCatShadow(testing::catOnTheFloorAt(-5, 70));
    renderer_->render(screen.framebuffer.id(), viewport, &record);
    renderer_->setCatShadow(std::nullopt);
    EXPECT_EQ(record.paintSpoilt, c.spoilt);
    const std::vector<std::uint8_t> shown = read(screen);
    for (int y = 0; y < 360; ++y)
      for (int x = 0; x < 400; ++x) {
        const std::size_t at = (std::size_t(y) * 400 + x) * 4;
        // A card that is not spoilt must stay magenta; spoilt card pixels are not checked here.
        if (inside(c.card, x, y) && !c.spoilt) {
          ASSERT_TRUE(shown[at] == 255 && shown[at + 1] == 0 && shown[at + 2] == 255) << "the card stays";
        } else if (!inside(c.card, x, y)) {
          // Outside the card, the screen must match the whole render with the blob.
          ASSERT_EQ(std::memcmp(&shown[at], &withBlob[at], 4), 0) << "at " << x << ", " << y;
        }
      }
    // Before the card is painted again, the picture is shown again under it.
    ASSERT_TRUE(renderer_->showAgain(screen.framebuffer.id(), viewport, record.paintedOver));
    EXPECT_EQ(read(screen), withBlob);
  }
}

TEST_F(ScreenRecordTest, ThePictureIsShownAgainOnlyWhereItIsOnTheScreen) {
  const Viewport viewport{0, 0, 400, 360};
  ColourTarget screen = makeColourTarget(400, 360);
  ScreenRecord record;
  const Viewport card{10, 10, 50, 20};
  // showAgain fails while nothing has been shown, yet succeeds with no rectangles, since there is
  // then nothing to do.
  EXPECT_FALSE(renderer_->showAgain(screen.framebuffer.id(), viewport, std::vector{card})) << "nothing shown yet";
  EXPECT_TRUE(renderer_->showAgain(screen.framebuffer.id(), viewport, {})) << "nothing to show";
  renderer_->render(screen.framebuffer.id(), viewport, &record);
  EXPECT_TRUE(renderer_->showAgain(screen.framebuffer.id(), viewport, std::vector{card}));
  // A viewport other than the one last shown in fails.
  EXPECT_FALSE(renderer_->showAgain(screen.framebuffer.id(), {0, 0, 200, 180}, std::vector{card}))
      << "another viewport";
  // The rectangle reaches x = 410, past the 400-pixel viewport, so it fails.
  EXPECT_FALSE(renderer_->showAgain(screen.framebuffer.id(), viewport, std::vector{Viewport{390, 10, 20, 20}}))
      << "paint beyond the picture lies over something else";
  renderer_->renderPicture();
  // A picture rendered but never shown does not match the screen, so showing it again fails.
  EXPECT_FALSE(renderer_->showAgain(screen.framebuffer.id(), viewport, std::vector{card}))
      << "a picture drawn since, never shown";
}

}  // namespace
}  // namespace nook::render
