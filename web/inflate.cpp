// A plain canonical-Huffman inflater: stored, fixed and dynamic blocks, one bit at a time
// through a table of code counts per length.
#include "web/inflate.h"

#include <array>
#include <stdexcept>

namespace nook::web {

namespace {

// The canonical Huffman code is rebuilt from its code lengths alone: symbols are sorted by code
// length, then by symbol value, which is the order decode walks.
struct Huffman {
  std::array<std::uint16_t, 16> counts{};  // codes of each length
  std::vector<std::uint16_t> symbols;      // in canonical order
};

class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}

  // Reads bits least significant first, as DEFLATE packs them. For example, bits(3) on the byte
  // 0b10110 answers 0b110 = 6 and keeps 2 bits for the next call.
  unsigned bits(int need) {
    unsigned value = 0;
    for (int i = 0; i < need; ++i) {
      if (bitCount_ == 0) {
        if (at_ >= data_.size()) throw std::runtime_error("the compressed data ends early");
        bitBuffer_ = static_cast<std::uint8_t>(data_[at_++]);
        bitCount_ = 8;
      }
      value |= (bitBuffer_ & 1u) << i;
      bitBuffer_ >>= 1;
      --bitCount_;
    }
    return value;
  }

  // Dropping the rest of the current byte is enough, because whole bytes are fetched only as they
  // are needed.
  void alignToByte() { bitCount_ = 0; }

  std::uint8_t byte() {
    if (at_ >= data_.size()) throw std::runtime_error("the compressed data ends early");
    return static_cast<std::uint8_t>(data_[at_++]);
  }

  // Reads a code one bit at a time, most significant first. For each length, the codes of that
  // length are the values from first to first+count-1. For lengths A=1, B=2, C=2: the bit 0 gives
  // A. The bits 1,1 give value=3 and first=2, so the symbol is symbols[1+(3-2)]=C.
  int decode(const Huffman& code) {
    int value = 0, first = 0, index = 0;
    for (int length = 1; length < 16; ++length) {
      value |= int(bits(1));
      const int count = code.counts[std::size_t(length)];
      if (value - count < first) return code.symbols[std::size_t(index + (value - first))];
      index += count;
      first += count;
      first <<= 1;
      value <<= 1;
    }
    throw std::runtime_error("the compressed data holds an invalid code");
  }

  std::size_t position() const { return at_; }

 private:
  std::string_view data_;
  std::size_t at_ = 0;
  unsigned bitBuffer_ = 0;
  int bitCount_ = 0;
};

// An over-full set of lengths throws here. An incomplete set is accepted, and a code that falls in
// the unused space is caught by decode.
Huffman build(const std::uint8_t* lengths, int count) {
  Huffman code;
  code.symbols.assign(std::size_t(count), 0);
  for (int i = 0; i < count; ++i) ++code.counts[lengths[i]];
  // Zero-length symbols have no code, so they must not count toward the lengths.
  code.counts[0] = 0;
  int left = 1;
  for (int length = 1; length < 16; ++length) {
    left = left * 2 - code.counts[std::size_t(length)];
    if (left < 0) throw std::runtime_error("the compressed data holds an over-full code");
  }
  // offsets[n] is the index in symbols where the codes of length n start, so each symbol is placed
  // in canonical order.
  std::array<std::uint16_t, 16> offsets{};
  for (int length = 1; length < 15; ++length)
    offsets[std::size_t(length + 1)] = std::uint16_t(offsets[std::size_t(length)] + code.counts[std::size_t(length)]);
  for (int symbol = 0; symbol < count; ++symbol)
    if (lengths[symbol] != 0) code.symbols[offsets[lengths[symbol]]++] = std::uint16_t(symbol);
  return code;
}

// These are the base values and extra-bit counts of RFC 1951 for length symbols 257 to 285 and
// distance symbols 0 to 29.
constexpr std::array<std::uint16_t, 29> lengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> lengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> distanceBase{1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                     33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                     1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> distanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Literals below 256 are written out, 256 ends the block, and 257 to 285 start a copy. For
// example, symbol 265 has base 11 and 1 extra bit, so the copy length is 11 or 12.
void inflateBlock(Reader& in, std::vector<std::uint8_t>& out, const Huffman& literals, const Huffman& distances,
                  std::size_t limit) {
  for (;;) {
    int symbol = in.decode(literals);
    if (symbol < 256) {
      if (out.size() >= limit) throw std::runtime_error("the image data is larger than the image");
      out.push_back(std::uint8_t(symbol));
      continue;
    }
    if (symbol == 256) return;
    symbol -= 257;
    if (symbol >= 29) throw std::runtime_error("the compressed data holds an invalid length");
    const std::size_t length = lengthBase[std::size_t(symbol)] + in.bits(lengthExtra[std::size_t(symbol)]);
    const int distanceSymbol = in.decode(distances);
    if (distanceSymbol >= 30) throw std::runtime_error("the compressed data holds an invalid distance");
    const std::size_t distance =
        distanceBase[std::size_t(distanceSymbol)] + in.bits(distanceExtra[std::size_t(distanceSymbol)]);
    if (distance > out.size()) throw std::runtime_error("the compressed data reaches before its start");
    if (out.size() + length > limit) throw std::runtime_error("the image data is larger than the image");
    const std::size_t from = out.size() - distance;
    // The copy goes byte by byte so that overlapping copies work: a distance of 1 with a length of
    // 5 repeats the last byte five times.
    for (std::size_t i = 0; i < length; ++i) out.push_back(out[from + i]);
  }
}

// Sets the fixed code lengths of RFC 1951. Symbols 286 and 287 get codes but throw as invalid
// lengths in inflateBlock.
void fixedCodes(Huffman& literals, Huffman& distances) {
  std::array<std::uint8_t, 288> lengths{};
  for (std::size_t i = 0; i < 144; ++i) lengths[i] = 8;
  for (std::size_t i = 144; i < 256; ++i) lengths[i] = 9;
  for (std::size_t i = 256; i < 280; ++i) lengths[i] = 7;
  for (std::size_t i = 280; i < 288; ++i) lengths[i] = 8;
  literals = build(lengths.data(), 288);
  std::array<std::uint8_t, 30> distanceLengths{};
  distanceLengths.fill(5);
  distances = build(distanceLengths.data(), 30);
}

void dynamicCodes(Reader& in, Huffman& literals, Huffman& distances) {
  // The code-length code's own lengths arrive in this order, and any not sent stay zero.
  static constexpr std::array<std::uint8_t, 19> order{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  const int literalCount = int(in.bits(5)) + 257;
  const int distanceCount = int(in.bits(5)) + 1;
  const int lengthCount = int(in.bits(4)) + 4;
  if (literalCount > 286 || distanceCount > 30) throw std::runtime_error("the compressed data holds too many codes");
  std::array<std::uint8_t, 19> codeLengths{};
  for (int i = 0; i < lengthCount; ++i) codeLengths[order[std::size_t(i)]] = std::uint8_t(in.bits(3));
  const Huffman lengthCode = build(codeLengths.data(), 19);
  // 316 is 286 literal/length codes plus 30 distance codes. Both sets share this array, so a
  // repeat may run from the literal lengths into the distance lengths.
  std::array<std::uint8_t, 316> lengths{};
  int filled = 0;
  while (filled < literalCount + distanceCount) {
    const int symbol = in.decode(lengthCode);
    if (symbol < 16) {
      lengths[std::size_t(filled++)] = std::uint8_t(symbol);
      continue;
    }
    std::uint8_t repeated = 0;
    int times = 0;
    // Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros, and 18 writes
    // 11 to 138 zeros.
    if (symbol == 16) {
      if (filled == 0) throw std::runtime_error("the compressed data repeats nothing");
      repeated = lengths[std::size_t(filled - 1)];
      times = 3 + int(in.bits(2));
    } else if (symbol == 17) {
      times = 3 + int(in.bits(3));
    } else {
      times = 11 + int(in.bits(7));
    }
    if (filled + times > literalCount + distanceCount) throw std::runtime_error("the compressed data repeats too far");
    while (times-- > 0) lengths[std::size_t(filled++)] = repeated;
  }
  // Without a code for symbol 256, the block could never end.
  if (lengths[256] == 0) throw std::runtime_error("the compressed data has no end code");
  literals = build(lengths.data(), literalCount);
  distances = build(lengths.data() + literalCount, distanceCount);
}

}  // namespace

std::vector<std::uint8_t> inflateZlib(std::string_view stream, std::size_t limit) {
  // Two header bytes and a four-byte Adler-32 need at least 6 bytes.
  if (stream.size() < 6) throw std::runtime_error("the compressed data is too short");
  const unsigned cmf = static_cast<std::uint8_t>(stream[0]);
  const unsigned flags = static_cast<std::uint8_t>(stream[1]);
  // The first byte must name method 8 (deflate), and the two header bytes must form a multiple of
  // 31. 0x78 0x9c passes, since 0x789c = 30876 = 31 × 996. A preset dictionary is refused.
  if ((cmf & 0x0f) != 8 || ((cmf << 8) | flags) % 31 != 0 || (flags & 0x20) != 0)
    throw std::runtime_error("the compressed data has a bad header");
  Reader in(stream.substr(2));
  std::vector<std::uint8_t> out;
  out.reserve(limit);
  bool last = false;
  while (!last) {
    last = in.bits(1) != 0;
    const unsigned type = in.bits(2);
    if (type == 0) {
      in.alignToByte();
      // A stored block's length and its ones' complement are both little-endian.
      const unsigned length = in.byte() | (unsigned(in.byte()) << 8);
      const unsigned check = in.byte() | (unsigned(in.byte()) << 8);
      if ((length ^ 0xffffu) != check) throw std::runtime_error("a stored block has a bad length");
      if (out.size() + length > limit) throw std::runtime_error("the image data is larger than the image");
      for (unsigned i = 0; i < length; ++i) out.push_back(in.byte());
    } else if (type == 1 || type == 2) {
      Huffman literals, distances;
      if (type == 1)
        fixedCodes(literals, distances);
      else
        dynamicCodes(in, literals, distances);
      inflateBlock(in, out, literals, distances, limit);
    } else {
      throw std::runtime_error("the compressed data has a bad block type");
    }
  }
  // This is the first byte after the last block, because the unused bits of the final byte are
  // dropped. The 2 counts the header bytes that were cut off before reading.
  const std::size_t end = 2 + in.position();
  if (end + 4 > stream.size()) throw std::runtime_error("the compressed data has no checksum");
  // Adler-32 over the output. For the single byte "a" (97), a=98 and b=98, which gives 0x00620062.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : out) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  std::uint32_t stored = 0;
  // The stored checksum is big-endian.
  for (int i = 0; i < 4; ++i) stored = (stored << 8) | static_cast<std::uint8_t>(stream[end + std::size_t(i)]);
  if (stored != ((b << 16) | a)) throw std::runtime_error("the image data fails its checksum");
  return out;
}

}  // namespace nook::web
