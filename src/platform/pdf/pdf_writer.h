// A vector picture as a one-page PDF, through cairo: the page the chart's
// own size (a point a pixel), or a sheet with the chart across its width
// between margins. The texts are there to be found and copied: a text of
// the screen's font through its own glyphs, the others in an unseen font
// over them; both fonts are the picture's own, none of the machine's.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/vector_picture.h"

namespace charvo {

struct PdfSheet {
    double width = 0;  // in points, 72 an inch
    double height = 0;
};

// The page is the sheet when one is given. Empty when cairo cannot make
// the document.
std::vector<std::uint8_t> PdfDocument(const VectorPicture& picture,
                                      std::optional<PdfSheet> sheet = std::nullopt);

}  // namespace charvo
