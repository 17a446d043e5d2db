// The raster copy of the graphics screen to the printer: Epson FX 8-pin
// bit-image graphics or HP LaserJet raster graphics, upright or turned a
// quarter turn clockwise. A pixel prints when its colour (palette entry) is
// neither black (0) nor the chart's background colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics_frame.h"

namespace charvo {

class GraphicsKernel;
struct PrintContext;

// What a print stream depends on besides the pixels.
struct PrintJobSettings {
    char mode = '1';  // '1'..'4'; any other mode gives an empty stream
    std::int16_t leftMargin = 0;
    std::int16_t topMargin = 0;
    std::uint8_t densityCode = 6;
    std::uint8_t lineSpacing = 8;
};

// A whole job's bytes, and where each band (Epson) or raster row (HP) ends,
// so that the sender can show its progress row by row.
struct PrintJob {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> rowEnds;  // offset just past band or row i
};

PrintJob BuildPrintJob(const GraphicsFrame& frame, int backgroundColour,
                       const PrintJobSettings& settings);

// Exactly the bytes PrintGraph sends for `frame`, with the density code and
// line spacing the print dialog uses for `mode`. For batch printing.
std::vector<std::uint8_t> PrintStream(const GraphicsFrame& frame, int backgroundColour, char mode,
                                      std::int16_t leftMargin, std::int16_t topMargin);

// Called while the chart is on the screen and a print was requested: Enter
// sends the graphics screen to p.printer with p.run.PrintMode and p.print,
// `backgroundColour` counting as no ink, showing the laser printer's
// progress on the screen, and leaves LastKey 13; any other key sends
// nothing and leaves the neutral key. Clearing PrintRequested is the
// caller's business.
void PrintGraph(PrintContext p, GraphicsKernel& graphics, int backgroundColour);

// The laser printer's flickering "PRINTING" after raster row `count`
// (1-based): drawn on odd counts, erased on multiples of 10, from count 12 on.
enum class ProgressMark { None, Draw, Erase };
ProgressMark ProgressMarkAfterRow(int count);

}  // namespace charvo
