// What a renderer is given, and nothing more: the document for its texts
// (read only), the prepared chart, the working geometry, the kernel to draw
// with, what the chart is drawn for, and the user, for the few messages a
// chart shows while it is drawn.
#pragma once

#include <string_view>

#include "charts/chart_geometry.h"
#include "document/chart_data.h"
#include "document/chart_document.h"
#include "graphics/graphics_kernel.h"

namespace charvo {

struct ChartRequest {
    bool print = false;  // drawn for a confirmed print: no dark grey platform
    bool laser = false;  // for the laser printer: pies round in printer pixels
};

// The user while a chart is drawn: the warnings are written as the console
// writes them (on the graphics screen at its cursor), with the signal, and
// wait for any key.
class ChartUser {
  public:
    virtual void Write(std::string_view text) = 0;
    virtual void WriteLine() = 0;
    virtual void Beep() = 0;
    virtual void WaitAnyKey() = 0;

  protected:
    ~ChartUser() = default;
};

struct ChartContext {
    const ChartDocument& doc;
    PreparedChart& chart;  // FitValueAxisStep may thin the value axis's ticks
    ChartGeometry& geometry;
    GraphicsKernel& graphics;
    ChartRequest request;
    ChartUser& user;
};

}  // namespace charvo
