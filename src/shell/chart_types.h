// The thirteen chart types, by the letter stored in the document.
#pragma once

#include <array>
#include <string_view>

namespace charvo {

constexpr int kChartTypeCount = 13;

// The ChartType menu items, "A. Vertical Bar" to "M. Stacked 3D Line".
extern const std::array<std::string_view, kChartTypeCount> kChartTypeItems;

// The menu item for a type letter, or an empty text for anything but A to M.
std::string_view ChartTypeItem(char letter);

}  // namespace charvo
