#include "shell/dispatcher.h"

#include <string>

#include "entry/save_order_viewer.h"
#include "menus/key_legends.h"
#include "menus/menu_tree.h"
#include "shell/program.h"

namespace charvo {

namespace {

void LeaveForMainLoop(Program& p) {
    p.flags.LeaveMenus = true;
    p.flags.LeaveMainLoop = true;
}

void TopMenuCommand(Program& p, int topMenu, int item) {
    switch (topMenu) {
        case 1:
            if (item >= 1 && item <= 13) {
                p.doc.Slot1[170] = std::string(1, static_cast<char>(64 + item));
                LeaveForMainLoop(p);
            }
            break;
        case 6:
            ShowLegend(p, 8);
            if (item == 1) {
                LeaveForMainLoop(p);
                p.flags.GraphRequested = true;
            } else if (item == 2) {
                SaveOrderViewer(p);
            }
            // Print arrives with the print dialog.
            break;
        case 7:
            ShowLegend(p, 8);
            // Get, Save, Directory and Reset arrive with the file dialogs.
            break;
        case 8:
            if (item == 2) {
                LeaveForMainLoop(p);
                p.flags.QuitRequested = true;
            }
            break;
        default:
            break;
    }
    if (!p.flags.LeaveMenus) ShowLegend(p, p.menus.TopMenus[topMenu].legend);
}

// The path of the sub-menu a form was started from, for the way back.
std::string NormalPath(const Program& p, int level) {
    switch (level) {
        case 1:
            return "ec";
        case 2:
            return "dv";
        case 3:
            return "dn";
        default:
            return "n" + std::to_string(p.menus.TopMenus[4].highlightedItem);
    }
}

void SubMenuCommand(Program& p, int level, int item) {
    if (level >= 8 && level <= 11) {
        const int annotation = p.menus.SubMenus[7].highlightedItem;
        if (item >= 1 && item <= 4 && annotation >= 1 && annotation <= 4)
            p.doc.Slot1[134 + annotation] = std::string(1, static_cast<char>('0' + item));
        return;
    }
    if (level != 1 && level != 2 && level != 3 && level != 5) return;
    if (level != 1) p.flags.LeaveMenus = false;
    char stepLetter = '\0';
    // The Multiple Entry forms are started here once they exist; the path
    // rules below already hold for them.
    (void)item;
    p.flags.ReplayActive = false;
    if (p.flags.LeaveMenus && stepLetter != '\0') {
        p.menus.ContextPath.Append(stepLetter);
    } else if (!p.flags.LeaveMenus) {
        p.menus.ContextPath = NormalPath(p, level);
    }
}

}  // namespace

void DispatchCommand(Program& p, int topMenu, int level, int item) {
    ShowLegend(p, 9);
    if (level == 0) {
        TopMenuCommand(p, topMenu, item);
        return;
    }
    SubMenuCommand(p, level, item);
    if (!p.flags.LeaveMenus) ShowLegend(p, p.menus.SubMenus[level].legend);
}

}  // namespace charvo
