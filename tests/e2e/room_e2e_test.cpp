// The real program boots its built-in bundle headless, opens the start room and draws it: the
// first "rendered" arrives, the state is ready from the bundle, and the picture has the size the
// window's shape asks for and shows more than one flat colour, also after a resize to portrait.
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "content/texture_image.h"
#include "core/json.h"
#include "nook_program.h"

namespace nook {
namespace {
using testing::NookProgram;
constexpr const char* dataUrlPrefix = "data:image/png;base64,";

TextureImage pictureOf(const Json& answer) {
  EXPECT_EQ(answer["ok"], true) << answer.dump().substr(0, 300);
  if (!answer["value"].is_string()) return {};
  std::string url = answer["value"];
  std::string prefix = dataUrlPrefix;
  EXPECT_EQ(url.rfind(prefix, 0), 0u);
  std::string base64 = url.substr(prefix.size());
  std::string bytes(base64.size() / 4 * 3, '\0');
  int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                               reinterpret_cast<const unsigned char*>(base64.data()), static_cast<int>(base64.size()));
  EXPECT_GT(length, 0);
  // DecodeBlock counts the padding as zero bytes; PNG readers stop at IEND anyway.
  bytes.resize(static_cast<std::size_t>(std::max(length, 0)));
  return decodePng(bytes, "pixels");
}

std::size_t distinctColours(const TextureImage& image) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    colours.insert(std::uint32_t(image.rgba[i]) << 16 | std::uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
  }
  return colours.size();
}

TEST(RoomEndToEnd, BootsTheBuiltInBundleAndDrawsTheStartRoom) {
  testing::TemporaryFolder data("nook-room-e2e");
  NookProgram program(data.path());
  ASSERT_TRUE(program.started());

  Json rendered = program.ask("next", {"rendered", Json::object(), 0}, NookProgram::bootTimeoutMs);
  ASSERT_EQ(rendered["ok"], true) << rendered.dump();

  Json state = program.ask("state")["value"];
  EXPECT_EQ(state["phase"], "ready");
  EXPECT_EQ(state["source"], "bundle");
  // A 1000 by 600 window is wider than the design: the picture keeps 144 rows and grows wide.
  EXPECT_EQ(state["screen"], Json({{"width", 240}, {"height", 144}}));
  EXPECT_TRUE(state["env"].is_object()) << state.dump();

  TextureImage landscape = pictureOf(program.ask("pixels"));
  EXPECT_EQ(landscape.width, 240);
  EXPECT_EQ(landscape.height, 144);
  EXPECT_GT(distinctColours(landscape), 4u);

  // A portrait window: 400 wide, the picture 1.4 times as tall, 160 by 224.
  ASSERT_EQ(program.ask("resize", {400, 900})["ok"], true);
  const Json portraitScreen{{"width", 160}, {"height", 224}};
  Json screen = program.stateWhen([&](const Json& s) { return s["screen"] == portraitScreen; })["screen"];
  EXPECT_EQ(screen, portraitScreen);
  TextureImage portrait = pictureOf(program.ask("pixels"));
  EXPECT_EQ(portrait.width, 160);
  EXPECT_EQ(portrait.height, 224);
  EXPECT_GT(distinctColours(portrait), 4u);

  program.process().closeInput();
  EXPECT_EQ(program.process().waitForExit(NookProgram::answerTimeoutMs), 0);
}

}  // namespace
}  // namespace nook
