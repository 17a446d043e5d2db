// The Data Screen: the main window with the banner and menu bar, the table of
// item names and the six data sets (15 items at a time), the chart type and
// the current file.
#pragma once

#include <string>

namespace charvo {

struct Program;

std::string BannerText();
void ShowBanner(Program& p);
void DrawDataScreen(Program& p);

}  // namespace charvo
