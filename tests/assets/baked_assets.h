// Access to the asset root the build baked (NOOK_BINARY_DIR/asset-root) for the tests.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "core/json.h"

namespace nook::test {
std::filesystem::path assetRoot();
std::string readBytes(const std::filesystem::path& path);
// The built-in manifest.
const Json& bakedManifest();
// The bytes of a bundle file by its bundle path, found through the manifest.
std::string bakedFile(const std::string& bundlePath);
Json bakedJson(const std::string& bundlePath);

// Checks that every member of `expected` is in `actual` with the same value
// (numbers compared exactly as doubles); `actual` may hold more members.
void expectContains(const Json& expected, const Json& actual, const std::string& where);

}  // namespace nook::test
