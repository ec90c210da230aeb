// The bundle's PNG textures read without a native library: the chunks are checked (CRC), the
// image data inflated (inflate.h) and unfiltered. The page keeps the pixels exactly as stored
// (straight alpha, no colour conversion), which the browser's own image decoding does not
// promise. 8-bit greyscale, grey with alpha, RGB, RGBA and palette images, not interlaced.
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "content/json_check.h"
#include "content/texture_image.h"
#include "web/inflate.h"

namespace nook {

namespace {

// Reads four bytes as a big-endian number; bytes 00 00 01 02 give 258.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// The table-driven CRC-32 that each PNG chunk carries. The table is built once, on the first call.
std::uint32_t crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  std::uint32_t c = 0xffffffffu;
  for (char byte : bytes) c = table[(c ^ static_cast<std::uint8_t>(byte)) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

// Picks whichever of left, above or upper-left is nearest to left + above - upper-left, with ties
// going to left, then above. For example, a=10, b=20, c=15 gives p=15 with distances 5, 5 and 0,
// so it answers c.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Walks the chunks up to IEND and joins the IDAT data. It inflates that data and undoes each row's
// filter. It then widens every colour type to four bytes a pixel.
TextureImage decode(std::string_view bytes) {
  static constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.size() < 8 || bytes.substr(0, 8) != signature) throw std::runtime_error("no PNG signature");
  std::size_t at = 8;
  std::uint32_t width = 0, height = 0;
  int colourType = -1;
  std::string compressed;
  std::string palette;
  std::string transparency;
  bool ended = false;
  while (!ended) {
    // Each chunk wraps its data in 12 bytes: length, type and CRC. A file that stops before IEND
    // fails here.
    if (at + 12 > bytes.size()) throw std::runtime_error("the file ends inside a chunk");
    const std::uint32_t length = bigEndian(bytes, at);
    // The earlier check keeps bytes.size() - at - 12 from wrapping, so a huge length cannot
    // overflow at + 12 + length.
    if (length > bytes.size() - at - 12) throw std::runtime_error("a chunk runs past the end of the file");
    const std::string_view type = bytes.substr(at + 4, 4);
    const std::string_view data = bytes.substr(at + 8, length);
    // The CRC covers the type and the data, length + 4 bytes from at + 4, and is stored right
    // after the data.
    if (crc32(bytes.substr(at + 4, length + 4)) != bigEndian(bytes, at + 8 + length))
      throw std::runtime_error("a chunk fails its CRC");
    if (type == "IHDR") {
      if (length != 13) throw std::runtime_error("the header has the wrong length");
      width = bigEndian(data, 0);
      height = bigEndian(data, 4);
      const int depth = static_cast<std::uint8_t>(data[8]);
      colourType = static_cast<std::uint8_t>(data[9]);
      if (depth != 8) throw std::runtime_error("only 8-bit images are read");
      if (data[10] != 0 || data[11] != 0 || data[12] != 0)
        throw std::runtime_error("unsupported compression or interlace");
      // Each side is limited to 16384 before any buffer is sized from them.
      if (width == 0 || height == 0 || width > 16384 || height > 16384)
        throw std::runtime_error("the image size is out of range");
    } else if (type == "PLTE") {
      palette = data;
    } else if (type == "tRNS") {
      transparency = data;
    } else if (type == "IDAT") {
      compressed += data;
    } else if (type == "IEND") {
      ended = true;
    } else if ((static_cast<std::uint8_t>(type[0]) & 0x20) == 0) {
      throw std::runtime_error("an unknown critical chunk");
    }
    at += 12 + length;
  }
  int channels = 0;
  switch (colourType) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 3: channels = 1; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    // Also reached when no IHDR came before IEND, since colourType is still -1.
    default: throw std::runtime_error("no header or an unknown colour type");
  }
  if (colourType == 3 && palette.empty()) throw std::runtime_error("a palette image without a palette");
  const std::size_t stride = std::size_t(width) * std::size_t(channels);
  // Each row is preceded by one filter byte. A 4-pixel RGBA row has a stride of 16, so it takes 17
  // raw bytes.
  const std::vector<std::uint8_t> raw = web::inflateZlib(compressed, (stride + 1) * height);
  if (raw.size() != (stride + 1) * height) throw std::runtime_error("the image data is shorter than the image");

  std::vector<std::uint8_t> rows(stride * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t filter = raw[y * (stride + 1)];
    const std::uint8_t* in = &raw[y * (stride + 1) + 1];
    std::uint8_t* out = &rows[y * stride];
    const std::uint8_t* above = y > 0 ? &rows[(y - 1) * stride] : nullptr;
    for (std::size_t x = 0; x < stride; ++x) {
      // The left neighbour is the byte one pixel back in the already unfiltered output, and is 0
      // in the first pixel. Above and upper-left come from the previous unfiltered row, and are 0
      // on the first row.
      const int a = x >= std::size_t(channels) ? out[x - std::size_t(channels)] : 0;
      const int b = above ? above[x] : 0;
      const int c = above && x >= std::size_t(channels) ? above[x - std::size_t(channels)] : 0;
      int predicted = 0;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        // Integer halving rounds down, so a=3 and b=4 predict 3.
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = paeth(a, b, c); break;
        default: throw std::runtime_error("a row has an unknown filter");
      }
      // The sum wraps modulo 256: a stored 200 with a prediction of 100 gives 44.
      out[x] = std::uint8_t(in[x] + predicted);
    }
  }

  TextureImage image;
  image.width = int(width);
  image.height = int(height);
  image.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i) {
    std::uint8_t* px = &image.rgba[i * 4];
    const std::uint8_t* in = &rows[i * std::size_t(channels)];
    switch (colourType) {
      case 0:
        px[0] = px[1] = px[2] = in[0];
        px[3] = 255;
        break;
      case 2: px[0] = in[0], px[1] = in[1], px[2] = in[2], px[3] = 255; break;
      case 3: {
        const std::size_t entry = in[0];
        // Each palette entry is three bytes, so a pixel's index must have all three inside the
        // PLTE data.
        if (entry * 3 + 2 >= palette.size()) throw std::runtime_error("a pixel names no palette entry");
        px[0] = static_cast<std::uint8_t>(palette[entry * 3]);
        px[1] = static_cast<std::uint8_t>(palette[entry * 3 + 1]);
        px[2] = static_cast<std::uint8_t>(palette[entry * 3 + 2]);
        // Entries past the end of the tRNS data, or every entry when there is no tRNS, are opaque.
        px[3] = entry < transparency.size() ? static_cast<std::uint8_t>(transparency[entry]) : 255;
        break;
      }
      case 4:
        px[0] = px[1] = px[2] = in[0];
        px[3] = in[1];
        break;
      // Only colour type 6 reaches here, with four bytes a pixel.
      default: px[0] = in[0], px[1] = in[1], px[2] = in[2], px[3] = in[3];
    }
  }
  return image;
}

}  // namespace

// Any decoding failure becomes a ContentError naming the file, with the reason in brackets.
TextureImage decodePng(std::string_view bytes, std::string_view path) {
  try {
    return decode(bytes);
  } catch (const std::runtime_error& error) {
    throw ContentError(std::string(path) + ": is not a readable PNG image (" + error.what() + ")");
  }
}

}  // namespace nook
