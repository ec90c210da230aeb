// Helpers over the baked asset root.
#include "baked_assets.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace nook::test {

// NOOK_BINARY_DIR is a macro supplied when the tests are compiled.
std::filesystem::path assetRoot() { return std::filesystem::path(NOOK_BINARY_DIR) / "asset-root"; }

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Throwing rather than answering an empty string makes a missing file fail loudly instead of
  // comparing as empty bytes.
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  // Streaming the whole buffer of a binary stream keeps every byte, newlines untranslated.
  bytes << in.rdbuf();
  return bytes.str();
}

const Json& bakedManifest() {
  // Parsed on the first call and kept for the rest of the run.
  static const Json manifest = Json::parse(readBytes(assetRoot() / "bundle" / "manifest.json"));
  return manifest;
}

std::string bakedFile(const std::string& bundlePath) {
  // Bundle files are stored under their SHA-256 text, so the bundle path is mapped to its hash
  // through the manifest; the first matching entry wins.
  for (const Json& file : bakedManifest().at("files"))
    if (file.at("path") == bundlePath) return readBytes(assetRoot() / "bundle" / file.at("sha256").get<std::string>());
  throw std::runtime_error(bundlePath + " is not in the baked manifest");
}

Json bakedJson(const std::string& bundlePath) { return Json::parse(bakedFile(bundlePath)); }

void expectContains(const Json& expected, const Json& actual, const std::string& where) {
  if (expected.is_object()) {
    // An ASSERT in this void helper returns only from the current call, so sibling members and the
    // caller's own checks still run.
    ASSERT_TRUE(actual.is_object()) << where << " should be an object";
    for (const auto& [key, value] : expected.items()) {
      ASSERT_TRUE(actual.contains(key)) << where << "." << key << " is missing";
      expectContains(value, actual.at(key), where + "." + key);
    }
  } else if (expected.is_array()) {
    ASSERT_TRUE(actual.is_array()) << where << " should be an array";
    // Arrays must match in length and element by element, unlike objects, which may hold extra
    // keys.
    ASSERT_EQ(expected.size(), actual.size()) << where << " has the wrong length";
    for (std::size_t i = 0; i < expected.size(); ++i)
      expectContains(expected[i], actual[i], where + "[" + std::to_string(i) + "]");
  } else if (expected.is_number()) {
    ASSERT_TRUE(actual.is_number()) << where << " should be a number";
    // Both sides are read as doubles, so an integer and a float of the same value compare equal.
    EXPECT_EQ(expected.get<double>(), actual.get<double>()) << where;
  } else {
    // Strings, booleans and null must match exactly.
    EXPECT_EQ(expected, actual) << where;
  }
}

}  // namespace nook::test
