#include "platform/png/png_encoder.h"

#include <zlib.h>  // only its checksums: crc32 for chunks, adler32 for the stream

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/png/png_chunks.h"

namespace charvo {

namespace {

constexpr int kWidth = GraphicsFrame::kWidth;
constexpr int kHeight = GraphicsFrame::kHeight;
constexpr int kRowBytes = 1 + kWidth / 2;  // the filter byte, then two pixels a byte
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;

// Deflate packs bits from the least significant end of each byte.
class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>* out) : out_(out) {}

    // `count` is at most 32: the bits of one code or of its extra bits.
    void Put(std::uint32_t bits, int count) {
        pending_ |= static_cast<std::uint64_t>(bits) << filled_;
        filled_ += count;
        // Four bytes at a time: most codes then cost no store at all.
        if (filled_ >= 32) {
            const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(pending_),
                                           static_cast<std::uint8_t>(pending_ >> 8),
                                           static_cast<std::uint8_t>(pending_ >> 16),
                                           static_cast<std::uint8_t>(pending_ >> 24)};
            out_->insert(out_->end(), bytes, bytes + 4);
            pending_ >>= 32;
            filled_ -= 32;
        }
    }

    // Writes out what is pending, the last byte filled up with zero bits.
    void PadToByte() {
        for (; filled_ > 0; filled_ -= 8) {
            out_->push_back(static_cast<std::uint8_t>(pending_));
            pending_ >>= 8;
        }
        filled_ = 0;
    }

  private:
    std::vector<std::uint8_t>* out_;
    std::uint64_t pending_ = 0;
    int filled_ = 0;
};

// Huffman codes go out most significant bit first, so they are stored
// reversed for the bit writer.
constexpr std::uint32_t Reversed(std::uint32_t code, int length) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i, code >>= 1)
        reversed = (reversed << 1) | (code & 1);
    return reversed;
}

struct Code {
    std::uint16_t bits = 0;
    std::uint8_t length = 0;
};

// Deflate's fixed literal/length code (RFC 1951, 3.2.6).
constexpr std::array<Code, 288> FixedLiteralCodes() {
    std::array<Code, 288> codes{};
    for (int v = 0; v < 288; ++v) {
        int length = 8;
        int code = 0x30 + v;
        if (v >= 144 && v < 256) {
            length = 9;
            code = 0x190 + (v - 144);
        } else if (v >= 256 && v < 280) {
            length = 7;
            code = v - 256;
        } else if (v >= 280) {
            code = 0xC0 + (v - 280);
        }
        codes[v] = Code{static_cast<std::uint16_t>(Reversed(code, length)),
                        static_cast<std::uint8_t>(length)};
    }
    return codes;
}

constexpr std::array<Code, 288> kLiteralCodes = FixedLiteralCodes();
constexpr int kEndOfBlock = 256;

void PutLiteral(BitWriter& bits, int value) {
    bits.Put(kLiteralCodes[value].bits, kLiteralCodes[value].length);
}

// Match lengths 3-258 are codes 257-285, each a base plus extra bits.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// For each length, the entry of the two tables above that codes it.
constexpr std::array<std::uint8_t, kMaxMatch + 1> LengthEntries() {
    std::array<std::uint8_t, kMaxMatch + 1> entries{};
    for (int length = kMinMatch; length <= kMaxMatch; ++length) {
        int entry = 28;
        while (kLengthBase[entry] > length)
            --entry;
        entries[length] = static_cast<std::uint8_t>(entry);
    }
    return entries;
}

constexpr std::array<std::uint8_t, kMaxMatch + 1> kLengthEntries = LengthEntries();

// A match distance as its fixed 5-bit code and extra bits.
struct DistanceCode {
    std::uint32_t bits = 0;
    int extraCount = 0;
    std::uint32_t extra = 0;
};

constexpr DistanceCode CodeForDistance(int distance) {
    constexpr std::array<int, 30> kBase = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    int code = 29;
    while (kBase[code] > distance)
        --code;
    const int extraCount = code < 4 ? 0 : code / 2 - 1;
    return DistanceCode{Reversed(code, 5), extraCount,
                        static_cast<std::uint32_t>(distance - kBase[code])};
}

// "Repeat `length` bytes from the distance back."
void PutMatch(BitWriter& bits, int length, const DistanceCode& distance) {
    const int entry = kLengthEntries[length];
    PutLiteral(bits, 257 + entry);
    bits.Put(length - kLengthBase[entry], kLengthExtra[entry]);
    bits.Put(distance.bits, 5);
    bits.Put(distance.extra, distance.extraCount);
}

// One image row as PNG filters it with filter 0 ("none"): the filter byte,
// then the pixels packed two to a byte, the left one in the high half.
void PackRow(const GraphicsFrame& frame, int y, std::uint8_t* row) {
    const std::uint8_t* pixel = &frame.pixels[y * kWidth];
    row[0] = 0;
    for (int x = 1; x < kRowBytes; ++x, pixel += 2)
        row[x] = static_cast<std::uint8_t>(((pixel[0] & 15) << 4) | (pixel[1] & 15));
}

// Row y of the picture `scale` times larger: each pixel `scale` wide, each
// frame row `scale` high.
void PackScaledRow(const GraphicsFrame& frame, int scale, int y, std::uint8_t* row) {
    const std::uint8_t* pixel = &frame.pixels[(y / scale) * kWidth];
    row[0] = 0;
    std::uint8_t* out = row + 1;
    int half = 0;  // a pixel waiting for the low half of its byte
    bool high = true;
    for (int x = 0; x < kWidth; ++x) {
        const int colour = pixel[x] & 15;
        for (int i = 0; i < scale; ++i) {
            if (high) {
                half = colour << 4;
            } else {
                *out++ = static_cast<std::uint8_t>(half | colour);
            }
            high = !high;
        }
    }
}

// How many of the first `limit` bytes of `bytes` equal those of `earlier`,
// compared eight at a time.
int MatchLength(const std::uint8_t* bytes, const std::uint8_t* earlier, int limit) {
    int length = 0;
    for (; length + 8 <= limit; length += 8) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, bytes + length, 8);
        std::memcpy(&b, earlier + length, 8);
        if (a != b) {
            // The first differing byte is the lowest differing one in memory.
            if constexpr (std::endian::native == std::endian::little)
                return length + std::countr_zero(a ^ b) / 8;
            break;
        }
    }
    while (length < limit && bytes[length] == earlier[length])
        ++length;
    return length;
}

// Where a chart repeats itself: the byte before (runs), the bytes one fill
// pattern earlier (8 pixels, 4 bytes), the row above (flat areas and
// vertical edges) and the row one fill pattern up (8 rows).
struct Repeat {
    int bytesBack = 0;
    int rowsUp = 0;
};

constexpr Repeat kRepeats[] = {{1, 0}, {4, 0}, {0, 1}, {0, 8}};
constexpr int kRowsKept = 9;  // this row and the eight above it

// The image data as one deflate block with the fixed codes. Each position
// takes the longest of the repeats above when it reaches three bytes.
// Matches stay within their row, so a few rows are all the encoder keeps.
// `pack` fills row y of `rowBytes` bytes.
template <typename Pack>
void DeflateImage(int rowBytes, int height, Pack pack, BitWriter& bits, uLong* adler) {
    DistanceCode codes[std::size(kRepeats)];
    for (std::size_t r = 0; r < std::size(kRepeats); ++r)
        codes[r] = CodeForDistance(kRepeats[r].bytesBack + kRepeats[r].rowsUp * rowBytes);
    std::vector<std::uint8_t> kept(static_cast<std::size_t>(rowBytes) * kRowsKept);
    auto rowAt = [&](int y) { return &kept[static_cast<std::size_t>(y % kRowsKept) * rowBytes]; };
    bits.Put(1, 1);  // the last block
    bits.Put(1, 2);  // fixed codes
    uLong rowAdler = 0;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = rowAt(y);
        pack(y, row);
        // The checksum row by row, and a row like the one above (most of a
        // chart's) reuses its sum: comparing is far cheaper than summing.
        if (y == 0 || std::memcmp(row, rowAt(y - 1), static_cast<std::size_t>(rowBytes)) != 0)
            rowAdler = adler32(1, row, static_cast<uInt>(rowBytes));
        *adler = adler32_combine(*adler, rowAdler, rowBytes);
        // Where each repeat looks in this row's terms: earlier[r][at] is the
        // byte that position `at` would repeat.
        const std::uint8_t* earlier[std::size(kRepeats)] = {};
        for (std::size_t r = 0; r < std::size(kRepeats); ++r) {
            if (y >= kRepeats[r].rowsUp) earlier[r] = rowAt(y - kRepeats[r].rowsUp);
        }
        int at = 0;
        while (at < rowBytes) {
            const int limit = std::min(rowBytes - at, kMaxMatch);
            int best = 0;
            std::size_t bestRepeat = 0;
            for (std::size_t r = 0; r < std::size(kRepeats) && best < limit; ++r) {
                const int back = kRepeats[r].bytesBack;
                if (earlier[r] == nullptr || at < back) continue;
                // Most positions of a patterned area match nowhere, and most
                // repeats cannot beat the best so far: their first byte, or
                // the byte just past the best, differs. Those are skipped
                // before the comparison proper (same result, less work).
                const std::uint8_t* from = &earlier[r][at - back];
                if (from[0] != row[at] || from[best] != row[at + best]) continue;
                const int length = MatchLength(&row[at], from, limit);
                if (length > best) {
                    best = length;
                    bestRepeat = r;
                }
            }
            if (best >= kMinMatch) {
                PutMatch(bits, best, codes[bestRepeat]);
                at += best;
            } else {
                PutLiteral(bits, row[at]);
                ++at;
            }
        }
    }
    PutLiteral(bits, kEndOfBlock);
    bits.PadToByte();
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const GraphicsFrame& frame, int scale) {
    using namespace png_chunks;
    scale = std::clamp(scale, 1, kMaxScale);
    std::vector<std::uint8_t> png;
    png.reserve(16384);  // a chart is a few kilobytes
    png.insert(png.end(), std::begin(kSignature), std::end(kSignature));

    std::size_t chunk = BeginChunk(png, "IHDR");
    PutBigEndian(png, static_cast<std::uint32_t>(kWidth * scale));
    PutBigEndian(png, static_cast<std::uint32_t>(kHeight * scale));
    png.push_back(4);  // bits per pixel
    png.push_back(3);  // palette colour
    png.push_back(0);  // deflate
    png.push_back(0);  // the standard filters
    png.push_back(0);  // not interlaced
    EndChunk(png, chunk);

    chunk = BeginChunk(png, "PLTE");
    for (std::uint8_t entry : frame.palette) {
        const RgbColour& c = kPcColours[entry & 15];
        png.insert(png.end(), {c.r, c.g, c.b});
    }
    EndChunk(png, chunk);

    chunk = BeginChunk(png, "IDAT");
    png.push_back(0x78);  // zlib stream: deflate with a 32 KB window
    png.push_back(0x01);
    uLong adler = adler32(0, nullptr, 0);
    BitWriter bits(&png);
    if (scale == 1) {
        DeflateImage(
            kRowBytes, kHeight, [&](int y, std::uint8_t* row) { PackRow(frame, y, row); }, bits,
            &adler);
    } else {
        DeflateImage(
            1 + kWidth * scale / 2, kHeight * scale,
            [&](int y, std::uint8_t* row) { PackScaledRow(frame, scale, y, row); }, bits, &adler);
    }
    PutBigEndian(png, static_cast<std::uint32_t>(adler));
    EndChunk(png, chunk);

    EndChunk(png, BeginChunk(png, "IEND"));
    return png;
}

}  // namespace charvo
