// The content type a file is served with, by the extension of its name. The embedded asset
// table and the content server's site folder answer the same files, so they share one table.
#pragma once

#include <string_view>

namespace nook {

// By extension, in any letter case: html, js, css, json, svg, png, jpg/jpeg, webp, woff, woff2,
// mp3, txt, xml, wasm; anything else (no extension, a dot only in a folder name) is
// application/octet-stream.
std::string_view contentTypeFor(std::string_view path);

}  // namespace nook
