#include "platform/png/bilevel_png.h"

#include <zlib.h>

#include <array>
#include <cmath>
#include <string_view>

namespace charvo {

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, std::string_view type,
           const std::vector<std::uint8_t>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<std::uint32_t>(crc));
}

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
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(picture.width));
    Put32(header, static_cast<std::uint32_t>(picture.height));
    header.insert(header.end(), {1, 0, 0, 0, 0});  // 1 bit, grey, deflate, no filter, no interlace
    Chunk(out, "IHDR", header);

    std::vector<std::uint8_t> physical;
    const auto perMetre = static_cast<std::uint32_t>(std::lround(picture.dotsPerInch / 0.0254));
    Put32(physical, perMetre);
    Put32(physical, perMetre);
    physical.push_back(1);  // the unit is the metre
    Chunk(out, "pHYs", physical);

    const std::vector<std::uint8_t> rows = PackedRows(picture);
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 6);
    packed.resize(size);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace charvo
