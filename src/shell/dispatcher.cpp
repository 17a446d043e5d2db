#include "shell/dispatcher.h"

#include <string>

#include "entry/multiple_entry.h"
#include "entry/save_order_viewer.h"
#include "files/directory_browser.h"
#include "files/file_dialogs.h"
#include "menus/key_legends.h"
#include "menus/menu_tree.h"
#include "print/print_dialog.h"
#include "shell/program.h"
#include "textui/window_stack.h"

namespace charvo {

namespace {

void LeaveForMainLoop(Program& p) {
    p.flags.LeaveMenus = true;
    p.flags.LeaveMainLoop = true;
}

bool Answered(const Program& p, char letter) {
    return p.flags.LastKey.code == letter;
}

void FilesCommand(Program& p, int item) {
    // A "Y" left from an earlier key must not read as a document loaded.
    p.flags.LastKey = KeyEvent{false, 1};
    switch (item) {
        case 1:
            GetDialog(p, 1);
            if (Answered(p, 'Y')) LeaveForMainLoop(p);
            break;
        case 2:
            SaveDialog(p);
            if (Answered(p, 'Y')) {
                p.flags.LeaveMenus = true;
                p.flags.ReplayActive = true;
            }
            break;
        case 3:
            DirectoryCommand(p);
            if (Answered(p, 'Y')) LeaveForMainLoop(p);
            break;
        case 4:
            ResetDialog(p);
            CloseFrame(p.console, p.windows);
            if (Answered(p, 'Y') || Answered(p, 'y')) {
                ResetDocument(p.doc, p.run);
                LeaveForMainLoop(p);
            }
            break;
        default:
            return;
    }
    if (!p.flags.LeaveMenus) p.flags.LastKey = KeyEvent{false, 1};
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
            } else if (item == 3) {
                PrintDialog(p);
            }
            break;
        case 7:
            ShowLegend(p, 8);
            FilesCommand(p, item);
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

// Starts the Multiple Entry form of a sub-menu choice; returns the step
// letter that leads back into it, or 0 when the choice starts no form.
char StartMultipleEntry(Program& p, int level, int item) {
    const int h1 = p.menus.SubMenus[1].highlightedItem;
    const int n = p.menus.TopMenus[4].highlightedItem;
    switch (level) {
        case 1:
            if (item < 1 || item > 6) return 0;
            MultipleEntry(p, 3, 2, 20, h1 + 12, 2 * (h1 - 1) + 19, item, 'i');
            return static_cast<char>('0' + item);
        case 2:
            if (item >= 1 && item <= 6) {
                MultipleEntry(p, 9, 15, 42, item + 3, 60 * (item - 1) + 1, item, 'r');
                return static_cast<char>('0' + item);
            }
            if (item == 7) MultipleEntry(p, 2, 15, 42, 3, 1, 7, 'i');
            if (item == 8) MultipleEntry(p, 2, 15, 42, 3, 61, 8, 'i');
            return item == 7 ? 'C' : item == 8 ? 'P' : 0;
        case 3:
            switch (item) {
                case 1:
                    MultipleEntry(p, 9, 15, 38, 5, 361, 9, 'n');
                    return 'T';
                case 2:
                    MultipleEntry(p, 2, 15, 38, 6, 121, 10, 'i');
                    return 'C';
                case 3:
                    MultipleEntry(p, 1, 15, 38, 7, 1, 11, 'i');
                    return 'F';
                case 4:
                    MultipleEntry(p, 1, 15, 38, 8, 61, 12, 'i');
                    return 'S';
                default:
                    return 0;
            }
        case 5:
            if (n < 1 || n > 9) return 0;
            if (item == 5) MultipleEntry(p, 3, 2, 59, n + 7, 2 * (n - 1) + 1, n + 4, 'i');
            if (item == 6) MultipleEntry(p, 3, 4, 59, n + 8, 4 * (n - 1) + 37, n + 5, 'i');
            return item == 5 ? 'P' : item == 6 ? 'L' : 0;
        default:
            return 0;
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
    const char stepLetter = StartMultipleEntry(p, level, item);
    p.flags.ReplayActive = false;
    if (p.flags.LeaveMenus) {
        if (stepLetter != 0) p.menus.ContextPath.Append(stepLetter);
    } else {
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
