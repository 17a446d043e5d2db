// The working numbers of the chart being drawn, shared by the bar and line
// renderers and the chart texts; they live from one chart to the next.
#pragma once

#include <cstdint>
#include <string>

namespace charvo {

struct ChartGeometry {
    int MaxX = 639;  // the largest pixel coordinates, set when graphics start
    int MaxY = 349;
    std::int16_t TopRoom = 0;
    std::int16_t BottomRoom = 0;
    std::int16_t LeftRoom = 0;
    std::int16_t RightRoom = 0;
    struct {
        std::int16_t x1 = 0, y1 = 0, x2 = 639, y2 = 349;
        bool clip = true;
    } ViewPortRect;
    bool ThreeDType = false;
    bool ZeroFound = false;
    double PixelsPerUnit = 0.0;
    double PixelsPerItem = 0.0;
    std::int32_t TickLabelWidth = 0;
    std::int16_t PlotMidY = 0;

    // Value access of FetchValue.
    int currentSet = 1;
    int currentItem = 1;
    double CurrentValue = 0.0;
    double RunningTotal = 0.0;
    std::string RunningTotalText;
};

}  // namespace charvo
