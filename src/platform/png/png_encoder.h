// The graphics frame as the bytes of a PNG file: 640x350 (or a whole
// multiple), 4-bit indexed colour, one palette entry per frame palette entry.
//
// A chart is flat areas, straight edges, fill patterns and a few texts:
// nearly every byte repeats the byte before it, a row above it, or the same
// few bytes somewhere else. The encoder looks for just those repeats and
// writes them with Huffman codes made for the picture, which packs a chart
// nearly as tightly as a general compressor at its usual level, in less time
// than one at its fastest; an export's whole run is short enough for that to
// count.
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
