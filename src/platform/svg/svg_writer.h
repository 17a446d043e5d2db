// A vector picture as an SVG document: a view box of the screen's 640x350
// with its aspect, the palette's colours, fill patterns as <pattern>s of
// their 8x8 bits, the texts as invisible text over their glyphs so that a
// viewer finds and selects them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vector_picture.h"

namespace charvo {

// The bytes of the file.
std::vector<std::uint8_t> SvgDocument(const VectorPicture& picture);

}  // namespace charvo
