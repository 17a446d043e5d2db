// The graphics frame as the bytes of a PNG file: 640x350, 4-bit indexed
// colour, one palette entry per frame palette entry.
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

std::vector<std::uint8_t> EncodePng(const GraphicsFrame& frame);

}  // namespace charvo
