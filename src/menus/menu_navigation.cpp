#include "menus/menu_navigation.h"

#include "shell/program.h"
#include "textui/text_screen.h"

namespace charvo {

void OpenMenus(Program& p) {
    p.flags.LeaveMenus = false;
    // There are no pull-downs in this build yet: a replay that would open one
    // ends here, and the Data Screen goes on reading keys.
    if (p.flags.LastKey.code == Key::Slash) p.menus.ContextPath.Clear();
    p.flags.ReplayActive = false;
}

}  // namespace charvo
