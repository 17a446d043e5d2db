// A vector picture as an SVG document: a view box of the screen's 640x350
// with its aspect, the palette's colours, fill patterns as <pattern>s of
// their 8x8 bits, the texts as invisible text over their glyphs so that a
// viewer finds and selects them.
#pragma once

#include <string>

#include "platform/vector_picture.h"

namespace charvo {

std::string SvgDocument(const VectorPicture& picture);

}  // namespace charvo
