// What every bar and line chart shares: the page with its room checks,
// background and outline; the pixel scales and the tick range of the value
// axis; and FetchValue, through which the renderers read every value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/document_slots.h"
#include "graphics/graphics_kernel.h"

namespace charvo {

struct ChartContext;
struct ChartGeometry;
struct PreparedChart;

// The one-pixel checkerboard of the 3D faces of bars and legend boxes.
inline constexpr FillPattern kCheckerPattern = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Round (halves away from zero) of a pixel quantity, held within the 16-bit
// range the working coordinates have: a value far off the axis (1e30, an
// infinity) lands far off the screen instead of wrapping round onto it.
// Not a number counts as 0.
int RoundPixel(double value);
inline constexpr int kPixelLimit = 32767;

// An axis line is drawn unless its Exist setting says No; a grid or the
// outline only when it says Yes.
bool LineShown(ExistFlag exists);
bool GridShown(ExistFlag exists);

// The colour and style of a chart-line group: its colour; its style number
// with the user bit pattern AAAA hex; its thickness code plus 1.
void UseLineGroup(GraphicsKernel& g, int color, int thick, int style);

// Both room checks with their messages and key waits, the cleared page in
// the background colour, the outline, and the default text style centred.
void PreparePlotPage(ChartContext p);

// The pixel scales; `depth` is the platform depth (0 but for 3D vertical
// charts). They divide by AxisSpan and ItemCount, which preparation keeps
// at 1 or more.
void VerticalPixelScales(ChartGeometry& geo, const PreparedChart& chart, int depth);
void HorizontalPixelScales(ChartGeometry& geo, const PreparedChart& chart);

// The ticks of the value axis: LowTick to LowTick + Count - 1; tick t stands
// for t * AxisStep scaled units.
struct TickRange {
    std::int32_t LowTick = 0;
    std::int32_t Count = 1;
};
TickRange ValueAxisTicks(const PreparedChart& chart);

// The decimal text of a tick's value (scaled units), padded in front with
// blanks to `padTo` characters, with the decimal point put in when the step
// has decimals.
std::string TickLabelText(const PreparedChart& chart, std::int64_t value, std::size_t padTo);

// The value of the geometry's current set and item in scaled units, added
// to the item's running total, which is kept as text as well.
void FetchValue(ChartGeometry& geo, const PreparedChart& chart);

// A total as FetchValue writes it: fixed with 6 decimals, at most 12
// characters, without leading blanks, trailing zeros of the fraction or a
// bare point.
std::string TotalText(double total);

}  // namespace charvo
