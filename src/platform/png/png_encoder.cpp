#include "platform/png/png_encoder.h"

#include <zlib.h>  // only its checksums: crc32 for chunks, adler32 for the stream

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/png/huffman_code.h"
#include "platform/png/png_chunks.h"

namespace charvo {

namespace {

using huffman::CanonicalCodes;
using huffman::Code;
using huffman::CodeLengths;

constexpr int kWidth = GraphicsFrame::kWidth;
constexpr int kHeight = GraphicsFrame::kHeight;
constexpr int kRowBytes = 1 + kWidth / 2;  // the filter byte, then two pixels a byte
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;

// Deflate packs bits from the least significant end of each byte. The bits
// go after what `out` holds; the vector is kept larger than what is written
// (grown by doubling, cut to size by PadToByte), so four bytes of codes cost
// a store rather than an insert.
class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>* out) : out_(out), at_(out->size()) {
        out_->resize(at_ + 4096);
    }

    // `count` is at most 32: the bits of one code, or of a code and its
    // extra bits.
    void Put(std::uint32_t bits, int count) {
        pending_ |= static_cast<std::uint64_t>(bits) << filled_;
        filled_ += count;
        if (filled_ >= 32) {
            if (at_ + 4 > out_->size()) out_->resize(out_->size() * 2);
            std::uint8_t* to = out_->data() + at_;
            to[0] = static_cast<std::uint8_t>(pending_);
            to[1] = static_cast<std::uint8_t>(pending_ >> 8);
            to[2] = static_cast<std::uint8_t>(pending_ >> 16);
            to[3] = static_cast<std::uint8_t>(pending_ >> 24);
            at_ += 4;
            pending_ >>= 32;
            filled_ -= 32;
        }
    }

    // Writes out what is pending, the last byte filled up with zero bits,
    // and leaves `out` just as long as what was written.
    void PadToByte() {
        out_->resize(at_);
        for (; filled_ > 0; filled_ -= 8) {
            out_->push_back(static_cast<std::uint8_t>(pending_));
            pending_ >>= 8;
        }
        filled_ = 0;
        at_ = out_->size();
    }

  private:
    std::vector<std::uint8_t>* out_;
    std::size_t at_;  // where the next four bytes go
    std::uint64_t pending_ = 0;
    int filled_ = 0;
};

constexpr int kEndOfBlock = 256;
constexpr int kLiteralSymbols = 286;  // literals, the end of block, 29 lengths
constexpr int kDistanceSymbols = 30;
constexpr int kLengthSymbols = 19;  // the code lengths' own alphabet
constexpr int kMaxLengthCodeLength = 7;
constexpr int kWindow = 32768;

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

constexpr std::array<int, kDistanceSymbols> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};

// The distance code of `distance` (1 to 32768): two codes for each power
// of two, told apart by the bit below the highest.
int DistanceSymbol(int distance) {
    const auto d = static_cast<unsigned>(distance - 1);
    if (d < 4) return static_cast<int>(d);
    const int high = std::bit_width(d) - 1;
    return 2 * high + static_cast<int>((d >> (high - 1)) & 1);
}

constexpr int DistanceExtra(int symbol) {
    return symbol < 4 ? 0 : symbol / 2 - 1;
}

// What the match finder leaves for the Huffman coder: a literal byte, or a
// match as its length and distance. A chart is some thousands of these.
struct Token {
    std::uint16_t distance = 0;  // 0 for a literal
    std::uint16_t value = 0;     // the literal byte, or the match length
};

// The two codes of a block, and the frequencies they are made from.
struct BlockCodes {
    std::array<std::uint32_t, kLiteralSymbols> literalCount{};
    std::array<std::uint32_t, kDistanceSymbols> distanceCount{};
    std::array<std::uint8_t, kLiteralSymbols + kDistanceSymbols> lengths{};
    std::array<Code, kLiteralSymbols> literal{};
    std::array<Code, kDistanceSymbols> distance{};
};

// The block header of dynamic codes: how many of each, then all their code
// lengths as one run-length coded sequence in a small Huffman code of its
// own (RFC 1951, 3.2.7).
void PutCodes(BitWriter& bits, BlockCodes& codes) {
    ++codes.literalCount[kEndOfBlock];
    CodeLengths(codes.literalCount.data(), kLiteralSymbols, huffman::kMaxLength,
                codes.lengths.data());
    CodeLengths(codes.distanceCount.data(), kDistanceSymbols, huffman::kMaxLength,
                codes.lengths.data() + kLiteralSymbols);
    CanonicalCodes(codes.lengths.data(), kLiteralSymbols, codes.literal.data());
    CanonicalCodes(codes.lengths.data() + kLiteralSymbols, kDistanceSymbols, codes.distance.data());

    int literals = kLiteralSymbols;
    while (literals > 257 && codes.lengths[literals - 1] == 0)
        --literals;
    int distances = kDistanceSymbols;
    while (distances > 1 && codes.lengths[kLiteralSymbols + distances - 1] == 0)
        --distances;
    // The sent lengths: the literal code's, then the distance code's.
    std::array<std::uint8_t, kLiteralSymbols + kDistanceSymbols> sent{};
    std::copy_n(codes.lengths.begin(), literals, sent.begin());
    std::copy_n(codes.lengths.begin() + kLiteralSymbols, distances, sent.begin() + literals);
    const int total = literals + distances;
    // Runs: 16 repeats the last length 3-6 times, 17 and 18 give 3-10 and
    // 11-138 zeros.
    struct Run {
        std::uint8_t symbol;
        std::uint8_t extra;
    };
    std::array<Run, kLiteralSymbols + kDistanceSymbols> runs{};
    int runCount = 0;
    std::array<std::uint32_t, kLengthSymbols> runFrequency{};
    for (int i = 0; i < total;) {
        const std::uint8_t value = sent[i];
        int repeat = 1;
        while (i + repeat < total && sent[i + repeat] == value)
            ++repeat;
        int left = repeat;
        if (value == 0) {
            while (left >= 11) {
                const int n = std::min(left, 138);
                runs[runCount++] = Run{18, static_cast<std::uint8_t>(n - 11)};
                left -= n;
            }
            if (left >= 3) {
                runs[runCount++] = Run{17, static_cast<std::uint8_t>(left - 3)};
                left = 0;
            }
        } else if (left >= 4) {
            runs[runCount++] = Run{value, 0};
            --left;
            while (left >= 3) {
                const int n = std::min(left, 6);
                runs[runCount++] = Run{16, static_cast<std::uint8_t>(n - 3)};
                left -= n;
            }
        }
        for (; left > 0; --left)
            runs[runCount++] = Run{value, 0};
        i += repeat;
    }
    for (int r = 0; r < runCount; ++r)
        ++runFrequency[runs[r].symbol];
    std::array<std::uint8_t, kLengthSymbols> runLengths{};
    CodeLengths(runFrequency.data(), kLengthSymbols, kMaxLengthCodeLength, runLengths.data());
    std::array<Code, kLengthSymbols> runCodes{};
    CanonicalCodes(runLengths.data(), kLengthSymbols, runCodes.data());
    // The run code's lengths go out in this order, trailing zeros left off.
    constexpr int kOrder[kLengthSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                            11, 4,  12, 3, 13, 2, 14, 1, 15};
    int orderCount = kLengthSymbols;
    while (orderCount > 4 && runLengths[kOrder[orderCount - 1]] == 0)
        --orderCount;

    bits.Put(1, 1);  // the last block
    bits.Put(2, 2);  // dynamic codes
    bits.Put(static_cast<std::uint32_t>(literals - 257), 5);
    bits.Put(static_cast<std::uint32_t>(distances - 1), 5);
    bits.Put(static_cast<std::uint32_t>(orderCount - 4), 4);
    for (int i = 0; i < orderCount; ++i)
        bits.Put(runLengths[kOrder[i]], 3);
    constexpr int kRunExtra[kLengthSymbols] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                               0, 0, 0, 0, 0, 0, 2, 3, 7};
    for (int r = 0; r < runCount; ++r) {
        const Code& code = runCodes[runs[r].symbol];
        bits.Put(code.bits, code.length);
        bits.Put(runs[r].extra, kRunExtra[runs[r].symbol]);
    }
}

void PutTokens(BitWriter& bits, const std::vector<Token>& tokens, const BlockCodes& codes) {
    for (const Token& token : tokens) {
        if (token.distance == 0) {
            const Code& code = codes.literal[token.value];
            bits.Put(code.bits, code.length);
            continue;
        }
        const int entry = kLengthEntries[token.value];
        const Code& length = codes.literal[257 + entry];
        bits.Put(length.bits | static_cast<std::uint32_t>(token.value - kLengthBase[entry])
                                   << length.length,
                 length.length + kLengthExtra[entry]);
        const int symbol = DistanceSymbol(token.distance);
        const Code& distance = codes.distance[symbol];
        bits.Put(distance.bits | static_cast<std::uint32_t>(token.distance - kDistanceBase[symbol])
                                     << distance.length,
                 distance.length + DistanceExtra(symbol));
    }
    const Code& end = codes.literal[kEndOfBlock];
    bits.Put(end.bits, end.length);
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

// The packed image rows one after the other, as the zlib stream holds them.
// `pack` fills row y of `rowBytes` bytes. The checksum goes row by row, and a
// row like the one above (most of a chart's) reuses its sum: comparing is
// far cheaper than summing.
template <typename Pack>
std::vector<std::uint8_t> PackedImage(int rowBytes, int height, Pack pack, uLong* adler) {
    std::vector<std::uint8_t> image(static_cast<std::size_t>(rowBytes) * height);
    uLong rowAdler = 0;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = &image[static_cast<std::size_t>(y) * rowBytes];
        pack(y, row);
        if (y == 0 || std::memcmp(row, row - rowBytes, static_cast<std::size_t>(rowBytes)) != 0)
            rowAdler = adler32(1, row, static_cast<uInt>(rowBytes));
        *adler = adler32_combine(*adler, rowAdler, rowBytes);
    }
    return image;
}

// Where a chart repeats itself: the row above (flat areas and vertical
// edges), the byte before (runs), two rows up (dithers, whose rows
// alternate), two rows up a byte either way (edges at 45 degrees, a pixel a
// row, which is half a byte), the bytes one fill pattern back (8 pixels,
// 4 bytes) and three rows up (the steeper slants and hatches). In rows of
// the image's width.
struct Repeat {
    int bytesBack = 0;
    int rowsUp = 0;
};

constexpr Repeat kRepeats[] = {{0, 1}, {1, 0}, {0, 2}, {1, 2}, {-1, 2}, {4, 0}, {0, 3}};

// Text and marks repeat anywhere: the last two places each four bytes were
// seen, by a hash of them (two, as a slanted area's bytes were last seen in
// its own run). Looking further once a match is this long gains little.
constexpr int kHashBits = 14;
constexpr int kGoodEnough = 32;
// A match shorter than this is put off when the next byte starts a longer
// one, and the places inside it are remembered too: text and slanted edges
// are made of such short matches, flat areas of long ones where neither
// would pay.
constexpr int kShortMatch = 6;
constexpr int kRememberedInside = 16;

std::uint32_t HashOf(const std::uint8_t* bytes) {
    std::uint32_t four = 0;
    std::memcpy(&four, bytes, 4);
    return (four * 0x9E3779B1u) >> (32 - kHashBits);
}

// How many of the first eight bytes of `a` and `b` are the same.
int SamePrefix(const std::uint8_t* a, const std::uint8_t* b) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    const std::uint64_t differ = x ^ y;
    if (differ == 0) return 8;
    // The first differing byte is the lowest differing one in memory.
    return (std::endian::native == std::endian::little ? std::countr_zero(differ)
                                                       : std::countl_zero(differ)) /
           8;
}

// The longest of the repeats at `at`, each `distances` back; `length` 0
// when none reaches three bytes. Far enough into the image every repeat can
// be looked at, and with eight bytes left every repeat's first eight bytes
// are compared at once: most positions are decided there, without a branch
// for each repeat. Only repeats that go on past those eight are followed.
struct Found {
    int length = 0;
    int distance = 0;
};

template <std::size_t N>
Found LongestRepeat(const std::uint8_t* data, int at, int limit, const int (&distances)[N],
                    int farthest) {
    const std::uint8_t* here = data + at;
    Found best;
    if (at >= farthest && limit >= 8) {
        int prefix[N];
        for (std::size_t r = 0; r < N; ++r)
            prefix[r] = SamePrefix(here, here - distances[r]);
        for (std::size_t r = 0; r < N; ++r) {
            if (prefix[r] > best.length) best = Found{prefix[r], distances[r]};
        }
        if (best.length < 8) return best;
        for (std::size_t r = 0; r < N && best.length < kGoodEnough; ++r) {
            const std::uint8_t* from = here - distances[r];
            if (prefix[r] < 8 || best.length >= limit || from[best.length] != here[best.length])
                continue;
            const int length = 8 + MatchLength(here + 8, from + 8, limit - 8);
            if (length > best.length) best = Found{length, distances[r]};
        }
        // A longest match that a run of one byte gives as well (a flat area,
        // where the row above does too) is taken as the run: its distance
        // needs no extra bits, the row above's seven or more.
        if (best.length == limit && best.distance != 1) {
            for (std::size_t r = 0; r < N; ++r) {
                if (distances[r] == 1 && prefix[r] == 8 &&
                    8 + MatchLength(here + 8, here + 7, limit - 8) == limit)
                    best.distance = 1;
            }
        }
        return best;
    }
    for (const int distance : distances) {
        if (distance > at || best.length >= limit) continue;
        const std::uint8_t* from = here - distance;
        if (from[0] != here[0] || from[best.length] != here[best.length]) continue;
        const int length = MatchLength(here, from, limit);
        if (length > best.length) best = Found{length, distance};
    }
    return best;
}

// The image as tokens, counting the symbols they will need. Each position
// takes the longest of the repeats above, or failing a long one the last
// place of its four bytes, when it reaches three bytes; a short match is
// put off by a literal when the next position has a longer one (lazy
// matching, as zlib calls it).
std::vector<Token> FindMatches(const std::vector<std::uint8_t>& image, int rowBytes,
                               BlockCodes* codes) {
    int distances[std::size(kRepeats)];
    int farthest = 0;
    for (std::size_t r = 0; r < std::size(kRepeats); ++r) {
        distances[r] = kRepeats[r].bytesBack + kRepeats[r].rowsUp * rowBytes;
        farthest = std::max(farthest, distances[r]);
    }
    std::vector<std::int32_t> lastSeen(std::size_t{2} << kHashBits, -kWindow - 1);
    const std::uint8_t* data = image.data();
    const int size = static_cast<int>(image.size());
    auto remember = [&](std::uint32_t hash, int at) {
        std::int32_t* slot = &lastSeen[2 * hash];
        slot[1] = slot[0];
        slot[0] = at;
    };
    auto search = [&](int at) {
        const int limit = std::min(size - at, kMaxMatch);
        Found best = LongestRepeat(data, at, limit, distances, farthest);
        if (limit < 4) return best;
        const std::uint8_t* here = data + at;
        const std::uint32_t hash = HashOf(here);
        const std::int32_t* slot = &lastSeen[2 * hash];
        const int seen[2] = {slot[0], slot[1]};
        remember(hash, at);
        for (const int place : seen) {
            if (best.length < kGoodEnough && best.length < limit && at - place <= kWindow &&
                data[place + best.length] == here[best.length]) {
                const int length = MatchLength(here, data + place, limit);
                if (length > best.length) best = Found{length, at - place};
            }
        }
        return best;
    };
    std::vector<Token> tokens;
    tokens.reserve(8192);
    auto putLiteral = [&](int at) {
        tokens.push_back(Token{0, data[at]});
        ++codes->literalCount[data[at]];
    };
    int at = 0;
    Found current = search(0);
    while (at < size) {
        if (current.length < kMinMatch) {
            putLiteral(at++);
        } else {
            if (current.length < kShortMatch && at + 1 < size) {
                const Found next = search(at + 1);
                if (next.length > current.length) {
                    putLiteral(at++);
                    current = next;
                    continue;
                }
            }
            tokens.push_back(Token{static_cast<std::uint16_t>(current.distance),
                                   static_cast<std::uint16_t>(current.length)});
            ++codes->literalCount[257 + kLengthEntries[current.length]];
            ++codes->distanceCount[DistanceSymbol(current.distance)];
            if (current.length < kRememberedInside && at + current.length + 3 <= size) {
                for (int inside = at + 1; inside < at + current.length; ++inside)
                    remember(HashOf(data + inside), inside);
            }
            at += current.length;
        }
        if (at < size) current = search(at);
    }
    return tokens;
}

// The image data as one deflate block with codes made for it.
void DeflateImage(const std::vector<std::uint8_t>& image, int rowBytes, BitWriter& bits) {
    BlockCodes codes;
    const std::vector<Token> tokens = FindMatches(image, rowBytes, &codes);
    PutCodes(bits, codes);
    PutTokens(bits, tokens, codes);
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
    const int rowBytes = scale == 1 ? kRowBytes : 1 + kWidth * scale / 2;
    const std::vector<std::uint8_t> image =
        scale == 1
            ? PackedImage(
                  kRowBytes, kHeight, [&](int y, std::uint8_t* row) { PackRow(frame, y, row); },
                  &adler)
            : PackedImage(
                  rowBytes, kHeight * scale,
                  [&](int y, std::uint8_t* row) { PackScaledRow(frame, scale, y, row); }, &adler);
    BitWriter bits(&png);
    DeflateImage(image, rowBytes, bits);
    PutBigEndian(png, static_cast<std::uint32_t>(adler));
    EndChunk(png, chunk);

    EndChunk(png, BeginChunk(png, "IEND"));
    return png;
}

}  // namespace charvo
