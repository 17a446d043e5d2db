// Building the menu tree from the document. Every return to the Data Screen's
// outer loop builds it again.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace charvo {

struct Program;

constexpr int kTopMenuCount = 8;
constexpr int kMenuBarWidth = 76;

// The titles on the menu bar, in order.
extern const std::array<std::string_view, kTopMenuCount> kTopMenuTitles;

// Three blanks before each title, padded with blanks to 76 characters.
std::string BuildMenuBarText();

// Resets the window stack, shows the cursor, clears LeaveMainLoop and sets
// ReplayActive so the first pass of the Data Screen replays ContextPath.
void BuildMenuTree(Program& p);

}  // namespace charvo
