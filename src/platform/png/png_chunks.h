// The frame of a PNG file that both encoders share: the signature, numbers
// in network order, and chunks with their length and CRC.
#pragma once

#include <zlib.h>  // crc32

#include <cstddef>
#include <cstdint>
#include <vector>

namespace charvo::png_chunks {

inline constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

inline void PutBigEndian(std::vector<std::uint8_t>& png, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk is its length, its type, its data and a CRC of type and data;
// the length is filled in when the data is complete.
inline std::size_t BeginChunk(std::vector<std::uint8_t>& png, const char* type) {
    const std::size_t start = png.size();
    PutBigEndian(png, 0);
    png.insert(png.end(), type, type + 4);
    return start;
}

inline void EndChunk(std::vector<std::uint8_t>& png, std::size_t start) {
    const auto length = static_cast<std::uint32_t>(png.size() - start - 8);
    for (int i = 0; i < 4; ++i)
        png[start + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    PutBigEndian(png, static_cast<std::uint32_t>(crc32(0, &png[start + 4], length + 4)));
}

}  // namespace charvo::png_chunks
