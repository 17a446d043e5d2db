// The graphics frame as the bytes of a PNG file: 640x350 (or a whole
// multiple), 4-bit indexed colour, one palette entry per frame palette entry.
//
// A chart is flat areas, straight edges and fill patterns: nearly every byte
// repeats the byte before it, the byte above it, or the byte one fill
// pattern away. The encoder looks for just those repeats and writes them
// with deflate's fixed codes, which packs a chart nearly as tightly as a
// general compressor at a small part of its time and memory; an export's
// whole run is short enough for that to count.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics_frame.h"

namespace charvo {

// `scale` times larger (1 to kMaxScale): each pixel a square of that side,
// the picture still crisp.
inline constexpr int kMaxScale = 8;
std::vector<std::uint8_t> EncodePng(const GraphicsFrame& frame, int scale = 1);

}  // namespace charvo
