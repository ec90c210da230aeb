// The in-memory bundle of the content tests.
#include "bundle_fixture.h"

#include <cstdlib>
#include <memory>
#include <spng.h>
#include <stdexcept>

#include "content/sha256.h"

namespace nook::testing {

// Builds a PNG in memory: `rgba` must hold width × height × 4 bytes, the header fixes 8-bit RGBA,
// and the context writes to its own buffer rather than a file, so the bytes can be copied out
// afterwards.
std::string encodePng(int width, int height, const std::vector<std::uint8_t>& rgba, bool withGamma) {
  // The unique_ptr's deleter frees the context on every exit, including the throw after a failed
  // encode.
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
  spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(width);
  header.height = static_cast<std::uint32_t>(height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(context.get(), &header);
  // The optional gAMA chunk lets a test check that the loader hands back stored values without
  // gamma-correcting them.
  if (withGamma) spng_set_gama(context.get(), 1.0 / 2.2);
  if (spng_encode_image(context.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0)
    throw std::runtime_error("PNG encoding failed");
  std::size_t size = 0;
  int error = 0;
  void* buffer = spng_get_png_buffer(context.get(), &size, &error);
  // spng hands the finished buffer to the caller, so it is copied into the string and then
  // released with std::free.
  std::string png(static_cast<const char*>(buffer), size);
  std::free(buffer);
  return png;
}

// Repeats one time-of-day entry for all eight stages, putting a comma before every stage but the
// first; "night" gets no leading comma because `times` is still empty then.
std::string paletteJson() {
  std::string time = R"({"ambient":1,"sun":{"power":1},"stars":false,"outdoor":[1,1,1],)"
                     R"("tints":[[1,1,1],[1,1,1],[1,1,1],[1,1,1]],"colors":{}})";
  std::string times;
  for (const char* stage : {"night", "dawn", "sunrise", "morning", "day", "afternoon", "sunset", "dusk"})
    times += std::string(times.empty() ? "" : ",") + "\"" + stage + "\":" + time;
  return R"({"bases":[{"name":"plaster","hex":"#b89878"},{"name":"gap","hex":"#2e1c14"}],"times":{)" + times +
         R"(},"lighting":{"power":2.7,"reach":42,"wrap":0.35,"blocked":0.2,"edge":10,"bias":0.05},"defaultTime":"night"})";
}

std::string roomJson() {
  return R"({"id":"nook","name":"Nook","facing":180,
    "camera":{"fov":77.3,"center":[80,56]},
    "lights":{"desk":{"position":[9.5,10,92.5],"switch":"lamp","on":true}},
    "objects":[{"id":"room","parts":[{"shape":"quad","origin":[-64,44,100],"u":[128,0,0],"v":[0,-96,0],
      "face":{"layers":[{"color":"plaster"},{"texture":"textures/t000.png"}]}}]}]})";
}

std::string gameJson() {
  return R"({"format":1,"title":"Nook","resolution":{"width":160,"height":144},"palette":"palette.json",
    "startRoom":"nook","rooms":{"nook":"rooms/nook.json"},"locales":{"en-US":"locales/en-us.json"}})";
}

BundleFixture::BundleFixture() {
  files["game.json"] = gameJson();
  files["palette.json"] = paletteJson();
  files["rooms/nook.json"] = roomJson();
  files["locales/en-us.json"] = R"({"language":{"name":"English"},"ui":{"lights":"Lights","percent":"{value}%"}})";
  // A 2 × 1 image is two pixels, so eight bytes.
  files["textures/t000.png"] = encodePng(2, 1, {0, 0, 0, 255, 1, 7, 0, 128});
}

BundleManifest BundleFixture::manifest() const {
  BundleManifest manifest;
  manifest.version = version;
  manifest.createdAt = createdAt;
  manifest.entry = "game.json";
  // `files` is a std::map, so the manifest lists files in sorted path order, from game.json to
  // textures/t000.png; tests that compare file lists rely on this order.
  for (const auto& [path, bytes] : files) {
    // Any path ending in ".png" is a texture and everything else is json; this is enough because
    // the fixture holds no other kinds.
    std::string kind = path.ends_with(".png") ? "texture" : "json";
    manifest.files.push_back({path, kind, sha256Hex(bytes), static_cast<std::int64_t>(bytes.size())});
  }
  return manifest;
}

AssetReader BundleFixture::assets() const {
  std::map<std::string, std::string> table;
  table["/bundle/manifest.json"] = toJson(manifest()).dump();
  // Files are addressed only by their SHA-256, so two files with identical bytes share one entry.
  for (const auto& [path, bytes] : files) table["/bundle/" + sha256Hex(bytes)] = bytes;
  // The lambda captures the table by value, so the reader stays usable after the fixture is gone;
  // an unknown path gives nullopt, which the loader reports as a 404.
  return [table](std::string_view path) -> std::optional<std::string> {
    auto it = table.find(std::string(path));
    if (it == table.end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace nook::testing
