// The DEFLATE decoder of the page's PNG reader (RFC 1950 zlib wrapper around RFC 1951 data):
// the page build has no zlib, and the browser's decompression streams answer only later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nook::web {

// Decodes a zlib stream, checking its header and Adler-32. Throws std::runtime_error naming
// the fault; never writes more than `limit` bytes (a larger answer is a fault too).
std::vector<std::uint8_t> inflateZlib(std::string_view stream, std::size_t limit);

}  // namespace nook::web
