// Entering the menus from the Data Screen.
#pragma once

namespace charvo {

struct Program;

// LastKey holds Esc (replay ContextPath) or "/" (start at the menu bar).
void OpenMenus(Program& p);

}  // namespace charvo
