// Turning a menu choice (top menu, level, item) into an action: the chart
// type, the View and Files commands, Quit, the Multiple Entry forms and the
// annotation modes, and the menu path the user comes back to afterwards.
#pragma once

namespace charvo {

struct Program;

// Level 0 is a choice in a top menu; levels 1..14 a choice in that sub-menu.
void DispatchCommand(Program& p, int topMenu, int level, int item);

}  // namespace charvo
