// The content fuzz targets and their seed inputs.
#include "fuzz_targets.h"

#include <fstream>
#include <iterator>

#include "bundle_fixture.h"
#include "content/bundle_manifest.h"
#include "content/cat_tuning.h"
#include "content/game_definition.h"
#include "content/json_check.h"
#include "content/local_text.h"
#include "content/locale_tree.h"
#include "content/palette.h"
#include "content/room_definition.h"
#include "content/texture_image.h"

namespace nook::testing {

namespace {

// Runs one parse and catches only ContentError. A parser that rejects bad bytes with that error
// passes, while any other exception leaves this function and reaches the caller (the randomized
// test or the libFuzzer harness), where it counts as a fault.
template <class Parse>
void acceptingContentErrors(Parse&& parse) {
  try {
    parse();
  } catch (const ContentError&) {
  }
}

void fuzzManifest(std::string_view bytes) {
  // One name goes to both the JSON stage and the manifest stage, so a failure from either stage
  // names manifest.json.
  acceptingContentErrors([&] { parseBundleManifest(parseJsonText(bytes, "manifest.json"), "manifest.json"); });
}

void fuzzLatest(std::string_view bytes) {
  acceptingContentErrors([&] {
    // Once the response parses, comparing its manifest with itself also runs isNewer on whatever
    // version text the fuzzed input produced. The result is thrown away; only a crash or a foreign
    // exception matters.
    LatestResponse latest = parseLatestResponse(parseJsonText(bytes, "latest"), "latest");
    (void)isNewer(latest.manifest, latest.manifest);
  });
}

void fuzzGame(std::string_view bytes) {
  acceptingContentErrors([&] { parseGameDefinition(parseJsonText(bytes, "game.json"), "game.json"); });
}

void fuzzRoom(std::string_view bytes) {
  acceptingContentErrors([&] { parseRoomDefinition(parseJsonText(bytes, "rooms/nook.json"), "rooms/nook.json"); });
}

void fuzzLocaleTree(std::string_view bytes) {
  acceptingContentErrors([&] { validateLocaleTree(parseJsonText(bytes, "locales/en-us.json"), "locales/en-us.json"); });
}

void fuzzLocalText(std::string_view bytes) {
  acceptingContentErrors([&] {
    // The JSON stage comes first, then the local text is read. It is then resolved for de-DE, so
    // the locale lookup also runs on every shape the reader accepts.
    Json value = parseJsonText(bytes, "text");
    (void)parseLocalText(JsonNode::root(value, "text")).in("de-DE");
  });
}

void fuzzPng(std::string_view bytes) {
  // PNG bytes go straight to the decoder, with no JSON stage in front.
  acceptingContentErrors([&] { decodePng(bytes, "textures/t000.png"); });
}

void fuzzPalette(std::string_view bytes) {
  acceptingContentErrors([&] { parsePalette(parseJsonText(bytes, "palette.json"), "palette.json"); });
}

void fuzzCat(std::string_view bytes) {
  acceptingContentErrors([&] { parseCatTuning(parseJsonText(bytes, "cat.json"), "cat.json"); });
}

// The shipped file of the built-in bundle, as authored.
std::string shippedSeed(const std::string& name) {
  // The file is read in binary mode so the seed keeps the bytes exactly as stored. NOOK_SOURCE_DIR
  // comes from the build.
  std::ifstream in(std::string(NOOK_SOURCE_DIR) + "/assets/bundle/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixture's manifest is written back out as JSON text, so mutation starts from an input the
// manifest parser accepts.
std::string manifestSeed() { return toJson(BundleFixture().manifest()).dump(); }

std::string latestSeed() {
  // The manifest is wrapped in a latest response whose version and time stamp fit the version and
  // date-time patterns checked in json_check_test.
  return toJson(LatestResponse{"1.0.3", "2025-01-01T00:00:00Z", BundleFixture().manifest()}).dump();
}

std::string richRoomSeed() {
  // Starts from the plain room and swaps in parts of all five shapes, plus seats, switches, focus,
  // shade, camera look/walk and scripts. One seed then reaches every shape branch and these
  // optional blocks.
  Json room = Json::parse(roomJson());
  room["objects"][0]["parts"] = Json::parse(R"([
    {"shape":"quad","origin":[0,0,0],"u":[1,0,0],"v":[0,1,0],"holes":[[0.25,0.25,0.75,0.75]],"shadow":"sun",
     "face":{"layers":[{"color":"plaster"}],"variants":{"night":[{"texture":"textures/t001.png"}]}}},
    {"shape":"tube","center":[1,2],"radius":3,"top":1.5,"bottom":9,"inward":true,"face":{"layers":[{"color":"plaster"}]}},
    {"shape":"rounded","center":[0,0,0],"size":[1,3,0.2],"radius":0.5,"dial":{"pivot":[0,0,0],"axis":[0,0,1],"hand":"hour"},
     "face":{"layers":[{"color":"gap"}]}},
    {"shape":"ellipsoids","items":[{"center":[0,0,0],"radii":[1,0.3,0.7]}],"foliage":true,"sway":{"base":40,"amount":0.01},
     "face":{"layers":[{"color":"gap"}]}},
    {"shape":"disc","center":[9.5,92.5],"y":20.6,"inner":0,"outer":3.2,"face":{"layers":[{"color":"gap"}]}}])");
  room["seats"] = Json::parse(R"({"chair":{"approach":[1,2],"seat":[1,3],"yaw":0,"height":8,"also":["desk"],
                                  "write":{"target":"papers","at":[1,2],"pitch":-8}}})");
  room["switches"] = Json::parse(R"({"door":{"objects":["door-leaf"],"locked":true,"label":{"en-US":"Door"},
                                     "turn":{"pivot":[6,0,-59.4],"axis":[0,-1,0],"angle":155,"seconds":1.4}}})");
  room["focus"] =
      Json::parse(R"({"window-view":{"yaw":0,"cover":true,"area":{"min":[-22,-14,104],"max":[-9.5,0,104]}}})");
  room["shade"] = Json::parse(R"({"min":[30,36,54],"max":[64,44.5,97],"open":"-x","depth":9,"lip":2.5})");
  // Keys are assigned under camera here rather than replacing it whole, so the base room's other
  // camera fields stay.
  room["camera"]["look"] = Json::parse(R"({"maxPitch":80})");
  room["camera"]["walk"] = Json::parse(R"({"min":[-64,-60],"max":[64,100],"floor":44,"radius":8,"speed":35})");
  room["scripts"] =
      Json::parse(R"([{"on":"click","target":"lamp","if":[{"flag":"a"}],"do":[{"say":"hi"},{"goto":"hall"}]}])");
  return room.dump();
}

}  // namespace

const std::vector<FuzzTarget>& fuzzTargets() {
  // The function-local static builds the list, seed files and encoded PNGs once, on the first
  // call. The libFuzzer harness picks a target by first byte modulo the list size, so reordering
  // entries changes which corpus inputs reach which parser. The first PNG seed is 3 by 2 pixels
  // given as 24 bytes, four per pixel.
  static const std::vector<FuzzTarget> targets = {
      {"manifest", fuzzManifest, {manifestSeed()}},
      {"latest", fuzzLatest, {latestSeed()}},
      {"game", fuzzGame, {gameJson()}},
      {"room", fuzzRoom, {roomJson(), richRoomSeed()}},
      {"locale tree",
       fuzzLocaleTree,
       {R"({"language":{"name":"English"},"ui":{"lights":"Lights","percent":"{value}%"}})"}},
      {"local text", fuzzLocalText, {R"("Lamp")", R"({"en-US":"Lamp","de-DE":"Lampe"})"}},
      {"palette", fuzzPalette, {shippedSeed("palette.json")}},
      {"cat", fuzzCat, {shippedSeed("cat.json")}},
      {"png", fuzzPng, {encodePng(3, 2, std::vector<std::uint8_t>(24, 7)), encodePng(1, 1, {1, 2, 3, 4}, true)}},
  };
  return targets;
}

}  // namespace nook::testing
