// A sheet of paper as a printer would have printed it: the dots a printer
// stream puts on a Letter or A4 page, read back from the stream itself. The
// picture of a print (a PDF or a PNG, see paper_output.h) is drawn from
// these dots, so it shows what the raw stream would have put on paper.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace charvo {

enum class PaperSize { Letter, A4 };

// The sheet's size in inches.
struct SheetInches {
    double width = 0;
    double height = 0;
};
SheetInches SheetOf(PaperSize paper);

// "letter" or "a4" in any case; nothing for anything else.
std::optional<PaperSize> PaperSizeFromName(std::string_view name);

// The dots of one page, on the grid of the printer's resolution for what
// it printed (an Epson bit image is 60 or 90 dots an inch across and 72
// down, an HP raster 75 or 100 each way). The grid starts less than one dot
// from the sheet's top-left corner and runs to its right and bottom edges;
// the dots of the stream fall on it exactly, wherever its margins put them.
struct PaperPage {
    PaperSize paper = PaperSize::A4;
    int xDpi = 100;
    int yDpi = 100;
    double left = 0;  // inches from the sheet's left edge to the grid's first column
    double top = 0;   // and from its top edge to the grid's first row
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> ink;  // one per dot, row by row: 1 where a dot is printed

    bool At(int column, int row) const {
        return ink[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                   static_cast<std::size_t>(column)] != 0;
    }
};

// The pages a stream prints: an Epson FX stream (it begins with ESC @) or
// an HP LaserJet stream (ESC E), each read as that printer reads it. What
// falls off the sheet is lost, as on paper. A stream that prints nothing
// still gives one blank page.
std::vector<PaperPage> DecodePrintStream(std::span<const std::uint8_t> stream, PaperSize paper);

}  // namespace charvo
