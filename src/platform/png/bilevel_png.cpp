#include "platform/png/bilevel_png.h"

#include <zlib.h>

#include <array>
#include <cmath>
#include <new>

#include "platform/png/png_chunks.h"

namespace charvo {

namespace {

// The rows packed eight pixels a byte, the first in the high bit, each row
// after its filter byte (none): a sheet is mostly white, which deflate
// packs to almost nothing without any filter's help.
std::vector<std::uint8_t> PackedRows(const BilevelPicture& p) {
    const std::size_t stride = (static_cast<std::size_t>(p.width) + 7) / 8 + 1;
    std::vector<std::uint8_t> rows(stride * static_cast<std::size_t>(p.height), 0);
    for (int y = 0; y < p.height; ++y) {
        std::uint8_t* row = &rows[static_cast<std::size_t>(y) * stride + 1];
        const std::uint8_t* ink = &p.ink[static_cast<std::size_t>(y) * p.width];
        // PNG's grey 0 is black: white bits are set.
        for (int x = 0; x < p.width; ++x)
            if (ink[x] == 0) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    return rows;
}

}  // namespace

std::vector<std::uint8_t> EncodeBilevelPng(const BilevelPicture& picture) {
    using namespace png_chunks;
    std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));
    std::size_t chunk = BeginChunk(out, "IHDR");
    PutBigEndian(out, static_cast<std::uint32_t>(picture.width));
    PutBigEndian(out, static_cast<std::uint32_t>(picture.height));
    out.insert(out.end(), {1, 0, 0, 0, 0});  // 1 bit, grey, deflate, no filter, no interlace
    EndChunk(out, chunk);

    chunk = BeginChunk(out, "pHYs");
    const auto perMetre = static_cast<std::uint32_t>(std::lround(picture.dotsPerInch / 0.0254));
    PutBigEndian(out, perMetre);
    PutBigEndian(out, perMetre);
    out.push_back(1);  // the unit is the metre
    EndChunk(out, chunk);

    const std::vector<std::uint8_t> rows = PackedRows(picture);
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(size);
    // With room for the bound, only a lack of memory makes it fail.
    if (compress2(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 6) != Z_OK)
        throw std::bad_alloc();
    chunk = BeginChunk(out, "IDAT");
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
    EndChunk(out, chunk);
    EndChunk(out, BeginChunk(out, "IEND"));
    return out;
}

}  // namespace charvo
