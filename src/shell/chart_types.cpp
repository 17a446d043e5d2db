/*
 * Keeps the menu texts in letter order, so a type letter finds its text by subtracting 'A' after a
 * range check.
 */
#include "shell/chart_types.h"

namespace charvo {

const std::array<std::string_view, kChartTypeCount> kChartTypeItems = {
    "A. Vertical Bar",
    "B. Vertical Stacked Bar",
    "C. Vertical 3D Bar",
    "D. Vertical Stacked 3D Bar",
    "E. Horizontal Bar",
    "F. Horizontal Stacked Bar",
    "G. Horizontal 3D Bar",
    "H. Horizontal Stacked 3D Bar",
    "I. Pie",
    "J. Line",
    "K. 3D Line",
    "L. Stacked Line",
    "M. Stacked 3D Line",
};

std::string_view ChartTypeItem(char letter) {
    if (letter < 'A' || letter > 'M') return {};
    // 'C' gives index 2, "C. Vertical 3D Bar".
    return kChartTypeItems[static_cast<std::size_t>(letter - 'A')];
}

}  // namespace charvo
