/*
 * Sets up the plotting page and turns axis units and items into pixels. PreparePlotPage comes
 * first: it settles the four rooms and records the viewport in the shared ChartGeometry, and the
 * two pixel-scale functions then divide what those leave free. FetchValue works on the same
 * geometry, reading the current set and item and leaving the value, the running total and its text
 * there. The tick and text helpers keep no state and depend only on their arguments.
 */
#include "charts/plot_area.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "charts/chart_context.h"
#include "document/chart_data.h"

namespace charvo {

namespace {

constexpr std::uint16_t kGroupLinePattern = 0xAAAA;
constexpr int kDefaultVerticalRoom = 45;
constexpr int kDefaultSideRoom = 60;
constexpr std::size_t kTotalTextWidth = 12;

void WriteRoomWarning(ChartUser& user, std::string_view rooms, int limit, int reset) {
    user.Write(" ");
    user.Write(rooms);
    user.Write(" exceed acceptable limits (");
    user.Write(std::to_string(limit));
    user.Write(").");
    user.WriteLine();
    user.Write(" They have been temporarily reset to their defaults (");
    user.Write(std::to_string(reset));
    user.Write(").");
    user.WriteLine();
    user.Write(" Press any key to continue...");
}

// Rooms are 3-character texts, so their sums cannot leave 16 bits; the
// checks are signed, and a negative sum passes.
void CheckRooms(ChartGeometry& geo, ChartUser& user) {
    // At least 39 pixels must remain between the two rooms. With a MaxY of 349, a sum of 310
    // passes and 311 resets both rooms, even if just one of them was too large.
    if (geo.TopRoom + geo.BottomRoom + 39 > geo.MaxY) {
        user.Beep();
        WriteRoomWarning(user, "TopRoom plus BottomRoom", geo.MaxY - 39, kDefaultVerticalRoom);
        user.WaitAnyKey();
        geo.TopRoom = kDefaultVerticalRoom;
        geo.BottomRoom = kDefaultVerticalRoom;
    }
    if (geo.LeftRoom + geo.RightRoom + 39 > geo.MaxX) {
        user.Beep();
        user.WriteLine();
        WriteRoomWarning(user, "LeftRoom plus RightRoom", geo.MaxX - 39, kDefaultSideRoom);
        user.WaitAnyKey();
        // Both sides, although the right room's default is 70.
        geo.LeftRoom = kDefaultSideRoom;
        geo.RightRoom = kDefaultSideRoom;
    }
}

std::int16_t RoomPixels(std::int32_t room) {
    return static_cast<std::int16_t>(std::clamp(room, -kPixelLimit, kPixelLimit));
}

// A number too long for the fixed form keeps its magnitude in exponent form
// (cutting "100000000000.000000" to 12 characters and trimming its zeros
// would show a total of 1e11 as "1").
std::string ExponentText(double total) {
    char buffer[32];
    // Gives up one decimal at a time until the text fits: -1.23457E+100 has 13 characters, so it
    // becomes -1.2346E+100.
    for (int precision = 5; precision >= 0; --precision) {
        std::snprintf(buffer, sizeof buffer, "%.*E", precision, total);
        if (std::string_view(buffer).size() <= kTotalTextWidth) break;
    }
    std::string text = buffer;
    const std::size_t e = text.find('E');
    std::size_t cut = e;
    // Trims zeros from the mantissa only, since those of the exponent carry magnitude: 1.00000E+15
    // becomes 1E+15.
    while (cut > 0 && text[cut - 1] == '0')
        --cut;
    if (cut > 0 && text[cut - 1] == '.') --cut;
    return text.substr(0, cut) + text.substr(e);
}

}  // namespace

int RoundPixel(double value) {
    // NaN has to be caught first because clamp would pass it through to lround. Infinities need no
    // test: they clamp to the pixel limit.
    if (std::isnan(value)) return 0;
    const double limited = std::clamp(value, -double{kPixelLimit}, double{kPixelLimit});
    return static_cast<int>(std::lround(limited));
}

// Differs from GridShown for a setting that is neither Yes nor No: a line is then drawn, a grid or
// outline is not.
bool LineShown(ExistFlag exists) {
    return exists != ExistFlag::No;
}

bool GridShown(ExistFlag exists) {
    return exists == ExistFlag::Yes;
}

void UseLineGroup(GraphicsKernel& g, int color, int thick, int style) {
    g.setcolor(color);
    g.setlinestyle(style, kGroupLinePattern, thick + 1);
}

void PreparePlotPage(ChartContext p) {
    ChartGeometry& geo = p.geometry;
    GraphicsKernel& g = p.graphics;
    const PreparedChart& chart = p.chart;
    // A chart without a type counts as flat; the test also guards the dereference.
    geo.ThreeDType = chart.Type && TraitsOf(*chart.Type).threeD;
    geo.ZeroFound = false;

    geo.TopRoom = RoomPixels(chart.RoomSetting.Top);
    geo.BottomRoom = RoomPixels(chart.RoomSetting.Bottom);
    geo.LeftRoom = RoomPixels(chart.RoomSetting.Left);
    geo.RightRoom = RoomPixels(chart.RoomSetting.Right);
    // Must follow the four assignments above, as it checks and may replace the rooms in the
    // geometry, and precede any scale computed from them.
    CheckRooms(geo, p.user);

    const ViewPortType view = g.getviewsettings();
    geo.ViewPortRect.x1 = static_cast<std::int16_t>(view.left);
    geo.ViewPortRect.y1 = static_cast<std::int16_t>(view.top);
    geo.ViewPortRect.x2 = static_cast<std::int16_t>(view.right);
    geo.ViewPortRect.y2 = static_cast<std::int16_t>(view.bottom);
    geo.ViewPortRect.clip = view.clip;
    g.clearviewport();
    // The background shows through entry 0; whatever is drawn in the
    // background's own colour number shows black instead.
    const int background = p.chart.BackgroundColor & 15;
    g.setbkcolor(background);
    g.setpalette(background, 0);

    if (GridShown(p.chart.OutlineExists)) {
        UseLineGroup(g, p.chart.OutlineColor, p.chart.OutlineThick, p.chart.OutlineStyle);
        // Drawing coordinates are relative to the viewport, so the far corner is its width and
        // height, not x2 and y2.
        g.rectangle(0, 0, geo.ViewPortRect.x2 - geo.ViewPortRect.x1,
                    geo.ViewPortRect.y2 - geo.ViewPortRect.y1);
    }

    g.settextstyle(FontId::kDefault, TextDirection::kHorizontal, 1);
    g.settextjustify(TextJustify::kCenter, TextJustify::kCenter);
}

// The depth is taken off both directions. A viewport 349 high with depth 20 and rooms of 45 leaves
// 239 pixels, so a span of 100 gives 2.39 pixels per unit. A span or item count below 1 is taken
// as 1 to keep the division valid.
void VerticalPixelScales(ChartGeometry& geo, const PreparedChart& chart, int depth) {
    const auto& v = geo.ViewPortRect;
    const int height = v.y2 - v.y1 - depth - geo.BottomRoom - geo.TopRoom;
    const int width = v.x2 - v.x1 - depth - geo.RightRoom - geo.LeftRoom;
    geo.PixelsPerUnit = static_cast<double>(height) / std::max<std::int32_t>(chart.AxisSpan, 1);
    geo.PixelsPerItem = static_cast<double>(width) / std::max<std::int16_t>(chart.ItemCount, 1);
}

// The axes trade places here: units run along the width and items down the height, with no depth
// taken off.
void HorizontalPixelScales(ChartGeometry& geo, const PreparedChart& chart) {
    const auto& v = geo.ViewPortRect;
    const int width = v.x2 - v.x1 - geo.RightRoom - geo.LeftRoom;
    const int height = v.y2 - v.y1 - geo.TopRoom - geo.BottomRoom;
    geo.PixelsPerUnit = static_cast<double>(width) / std::max<std::int32_t>(chart.AxisSpan, 1);
    geo.PixelsPerItem = static_cast<double>(height) / std::max<std::int16_t>(chart.ItemCount, 1);
}

TickRange ValueAxisTicks(const PreparedChart& chart) {
    const std::int32_t step = std::max<std::int32_t>(chart.AxisStep, 1);
    const std::int32_t steps = chart.AxisSpan / step;
    // Both numbers count steps, not axis units. High 100, span 150 and step 25 give 6 steps, so
    // the first tick is 4 - 6 = -2, or -50, and there are 7 ticks up to 100.
    return TickRange{chart.AxisHigh / step - steps, steps + 1};
}

std::string TickLabelText(const PreparedChart& chart, std::int64_t value, std::size_t padTo) {
    std::string text = std::to_string(value);
    // Padding precedes the decimal point, so a label with decimals ends up one character longer
    // than padTo. For 1250 with 2 step decimals the point goes in at position 3, giving 12.50.
    if (text.size() < padTo) text.insert(0, padTo - text.size(), ' ');
    if (chart.HasDecimals) {
        // Position length - StepDecimals + 1, counted from 1, at least 1.
        const std::int64_t position =
            static_cast<std::int64_t>(text.size()) - chart.StepDecimals + 1;
        text.insert(static_cast<std::size_t>(std::max<std::int64_t>(position, 1) - 1), ".");
    }
    return text;
}

std::string TotalText(double total) {
    char buffer[400];  // the fixed form of the largest double has 309 digits
    std::snprintf(buffer, sizeof buffer, "%12.6f", total);
    std::string text = buffer;
    const std::size_t point = text.find('.');
    if (point != std::string::npos && point > kTotalTextWidth) return ExponentText(total);
    // The text is cut, not rounded: 1234567.500000 becomes 1234567.5000, and the trimming below
    // leaves 1234567.5.
    if (text.size() > kTotalTextWidth) text.resize(kTotalTextWidth);
    const std::size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
    // Twelve digits before the point: the cut leaves the whole number, and
    // its trailing zeros are digits, not decimals.
    if (point == kTotalTextWidth) return text;
    // The point stops this loop, so 120.000000 loses its decimals but keeps the zero of 120.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// Every call adds to the running total, so call it once per item; the total is not reset here.
void FetchValue(ChartGeometry& geo, const PreparedChart& chart) {
    const int k = geo.currentSet;
    const int i = geo.currentItem;
    if (k >= 1 && k <= kMaxSets && i >= 1 && i <= kMaxItems)
        geo.CurrentValue = chart.ChartValues[k][i];
    if (chart.HasDecimals) geo.CurrentValue *= chart.ScaleFactor;
    if (chart.HasDecimals) {
        // CurrentValue is scaled but the total stays unscaled. With a factor of 100, a total of
        // 1.5 and a value of 0.25, this is (150 + 25) / 100 = 1.75.
        geo.RunningTotal =
            (geo.RunningTotal * chart.ScaleFactor + geo.CurrentValue) / chart.ScaleFactor;
    } else {
        geo.RunningTotal += geo.CurrentValue;
    }
    geo.RunningTotalText = TotalText(geo.RunningTotal);
}

}  // namespace charvo
