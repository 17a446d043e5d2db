#include "menus/menu_tree.h"

#include "shell/program.h"
#include "textui/text_screen.h"
#include "textui/window_stack.h"

namespace charvo {

const std::array<std::string_view, kTopMenuCount> kTopMenuTitles = {
    "ChartType", "Data", "Titles", "Notes", "Enhancements", "View", "Files", "Quit",
};

std::string BuildMenuBarText() {
    std::string text;
    for (std::string_view title : kTopMenuTitles) {
        text += "   ";
        text += title;
    }
    text.resize(kMenuBarWidth, ' ');
    return text;
}

void BuildMenuTree(Program& p) {
    p.menus.MenuBarText = BuildMenuBarText();
    p.menus.CurrentTopMenu = 1;
    InitWindows(p.console, p.windows, MakeAttr(14, 0));
    ShowCursor(p.console);
    p.flags.LeaveMainLoop = false;
    p.flags.ReplayActive = true;
}

}  // namespace charvo
