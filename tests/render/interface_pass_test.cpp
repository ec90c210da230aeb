// The interface pass on headless GL: a picture's GPU copy follows the picture's changes and goes
// with it; the glyph atlas is uploaded when it changed.
#include "render/interface_pass.h"

#include <array>

#include <gtest/gtest.h>

#include "render/gl_objects.h"
#include "tests/render/headless_gl.h"
#include "ui/painter.h"
#include "ui/texture.h"

namespace nook::render {
namespace {

// Side in pixels of the square target. The centre pixel read back is (8, 8).
constexpr int side = 16;

class InterfacePassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NOOK_NEED_GL();
    target_ = makeColourTarget(side, side);
    pass_ = std::make_unique<InterfacePass>();
    // Each list the painter flushes goes to the pass, which draws into target_'s framebuffer.
    painter_ = std::make_unique<ui::Painter>(
        shaper_, [this](const ui::DrawList& list) { pass_->draw(list, target_.framebuffer.id()); });
  }

  // Draws the picture over the whole target and reads the centre pixel.
  std::array<std::uint8_t, 4> show(const ui::Texture& picture) {
    painter_->begin({side, side}, 1);
    painter_->clear(ui::Colour::hex(0));
    // The picture is stretched over the whole target, so a solid picture shows its own colour at
    // the centre pixel.
    painter_->image(picture, {0, 0, side, side});
    painter_->end();
    std::array<std::uint8_t, 4> rgba{};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer.id());
    glReadPixels(side / 2, side / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }

  ColourTarget target_;
  std::unique_ptr<InterfacePass> pass_;
  ui::TextShaper shaper_;
  // Declared after pass_, so it is destroyed before pass_; its flush callback uses pass_.
  std::unique_ptr<ui::Painter> painter_;
};

TEST_F(InterfacePassTest, APictureIsDrawnAsItIsNow) {
  ui::Texture picture(ui::RgbaImage(2, 2, ui::rgba8(0x204060)));
  EXPECT_EQ(show(picture), (std::array<std::uint8_t, 4>{0x20, 0x40, 0x60, 0xff}));
  picture.update(ui::RgbaImage(2, 2, ui::rgba8(0x608040)));
  EXPECT_EQ(show(picture), (std::array<std::uint8_t, 4>{0x60, 0x80, 0x40, 0xff})) << "changed pixels";
  // A change of size has to reach the GPU copy as well.
  picture.update(ui::RgbaImage(4, 2, ui::rgba8(0x102030)));
  EXPECT_EQ(show(picture), (std::array<std::uint8_t, 4>{0x10, 0x20, 0x30, 0xff})) << "another size";
}

TEST_F(InterfacePassTest, TheCopyOfAPictureThatIsGoneIsDropped) {
  const ui::Texture kept(ui::RgbaImage(2, 2, ui::rgba8(0x204060)));
  {
    const ui::Texture passing(ui::RgbaImage(2, 2, ui::rgba8(0x608040)));
    show(passing);
    show(kept);
    // Each live picture that has been drawn has its own GPU copy.
    EXPECT_EQ(pass_->textureCount(), 2u);
  }
  // Once passing is destroyed, the next draw drops its copy.
  show(kept);
  EXPECT_EQ(pass_->textureCount(), 1u);
}

TEST_F(InterfacePassTest, TextShowsWithEveryAtlasChange) {
  // A second painter with its own atlas through the same pass: each text must sample its own.
  ui::Painter other(shaper_, [this](const ui::DrawList& list) { pass_->draw(list, target_.framebuffer.id()); });
  const auto inked = [&](ui::Painter& painter, const char* text) {
    painter.begin({side, side}, 1);
    painter.clear(ui::Colour::hex(0));
    painter.textLine(text, ui::TextStyle{14}, {2, 0}, ui::Colour::hex(0xffffff));
    painter.end();
    std::vector<std::uint8_t> rgba(side * side * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer.id());
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  };
  const std::vector<std::uint8_t> w = inked(*painter_, "W");
  const std::vector<std::uint8_t> m = inked(other, "M");
  EXPECT_NE(w, m);
  EXPECT_NE(w, std::vector<std::uint8_t>(side * side * 4, 0)) << "the glyph shows";
  // Drawing W again after M checks that the pass uploads the first painter's atlas again, instead
  // of sampling the one it used last.
  EXPECT_EQ(inked(*painter_, "W"), w) << "the first painter's glyph sits where the other's does in its atlas";
}

}  // namespace
}  // namespace nook::render
