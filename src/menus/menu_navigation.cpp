#include "menus/menu_navigation.h"

#include <string>

#include "menus/help.h"
#include "menus/key_legends.h"
#include "menus/menu_tree.h"
#include "menus/setting_entry.h"
#include "shell/dispatcher.h"
#include "shell/program.h"
#include "textui/text_screen.h"
#include "textui/window_stack.h"

namespace charvo {

namespace {

constexpr KeyEvent kBlank{false, ' '};
constexpr KeyEvent kEnter{false, Key::Enter};
constexpr std::uint8_t kNumLockBit = 0x20;
constexpr char kMarker = '\x10';

bool IsEsc(const KeyEvent& k) {
    return !k.extended && k.code == Key::Esc;
}
bool IsEnter(const KeyEvent& k) {
    return !k.extended && k.code == Key::Enter;
}

// Hot keys are ASCII letters; other bytes stay as they are whatever the locale.
char Upper(std::uint8_t c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
}

MenuRecord& CurrentTop(Program& p) {
    return p.menus.TopMenus[p.menus.CurrentTopMenu];
}

// The hot letter's attribute on a row in `attr`; a letter reached by typing it
// shows brighter inside the bar than one reached by the cursor keys.
std::uint8_t LetterAttr(std::uint8_t attr, bool byLetter) {
    switch (attr) {
        case 0x4F:
            return 0x4B;
        case 0x02:
        case 0x03:
            return byLetter ? 0x0C : 0x06;
        case 0x74:
            return 0x79;
        default:
            return static_cast<std::uint8_t>(attr + 12);
    }
}

void PaintRow(Program& p, const MenuRecord& m, int item, std::uint8_t attr, bool byLetter) {
    if (item < 1 || item > m.itemCount) return;
    FillAttr(p.console, m.topRow + item, m.leftColumn + 1, 1, m.width - 2, attr);
    SetCellAttr(p.console.screen, m.leftColumn + 3, m.topRow + item, LetterAttr(attr, byLetter));
}

// The key came from the replay: if it opened nothing that took the rest of
// the path, the path cannot be followed any further from here.
void EndStalledReplay(Program& p, bool replayed) {
    if (replayed && p.flags.ReplayActive && !p.flags.LeaveMenus) p.flags.ReplayActive = false;
}

void AppendToPath(Program& p, char letter) {
    p.menus.ContextPath.Append(letter);  // a full path keeps its six letters
}

// The keys that move a menu's highlight; in a sub-menu Home and End do too
// (in a pull-down they switch menus). Returns whether the key was one.
bool HighlightKey(Program& p, MenuRecord& m, std::uint8_t code, bool homeAndEnd) {
    int direction = 0;
    if (code == Scan::Up) direction = 1;
    if (code == Scan::Down) direction = 2;
    if (code == Scan::PgUp || (homeAndEnd && code == Scan::Home)) direction = 4;
    if (code == Scan::PgDn || (homeAndEnd && code == Scan::End)) direction = 5;
    if (direction == 0) return false;
    MoveHighlight(p, m, direction);
    return true;
}

int Wrap(int value, int count) {
    if (value < 1) return count;
    if (value > count) return 1;
    return value;
}

}  // namespace

void ReplayNextKey(Program& p) {
    if (!p.flags.ReplayActive) return;
    if (p.menus.ReplayPath.empty()) {
        p.flags.ReplayActive = false;
    } else {
        p.flags.LastKey = KeyEvent{false, static_cast<std::uint8_t>(p.menus.ReplayPath[0])};
        p.menus.ReplayPath = p.menus.ReplayPath.view().substr(1);
    }
    p.flags.LastKey.extended = false;
}

void OpenMenus(Program& p) {
    p.flags.LeaveMenus = false;
    HideCursor(p.console);
    if (IsEsc(p.flags.LastKey)) {
        p.menus.ReplayPath = p.menus.ContextPath;
        p.flags.ReplayActive = true;
    } else if (!p.flags.LastKey.extended && p.flags.LastKey.code == Key::Slash) {
        p.menus.ContextPath.Clear();
        p.flags.ReplayActive = false;
    }
    RunMenuBar(p);
    DrawMenuBar(p);
    ShowCursor(p.console);
}

void HighlightBarTitle(Program& p) {
    const MenuRecord& m = CurrentTop(p);
    FillAttr(p.console, 1, m.barColumn, 1, static_cast<int>(m.title.size()) + 2, 0x74);
    FillAttr(p.console, 1, m.barColumn, 1, 2, 0x79);
}

void DrawMenuBar(Program& p) {
    FillAttr(p.console, 1, 1, 1, p.menus.columns, 0x4F);
    const int columns[kTopMenuCount] = {6, 18, 25, 34, 42, 57, 64, 72};
    for (int m = 0; m < kTopMenuCount; ++m)
        WriteText(p.console, 1, columns[m], 0x43, std::string(1, p.menus.MenuBarKeys[m]));
}

void RunMenuBar(Program& p) {
    int previous = p.menus.CurrentTopMenu;
    HighlightBarTitle(p);
    ReplayNextKey(p);
    if (!p.flags.ReplayActive) ShowLegend(p, 2);
    do {
        const bool replayed = p.flags.ReplayActive;
        if (!replayed) p.flags.LastKey = ReadKeyEvent(p.console);
        const KeyEvent key = p.flags.LastKey;
        int& current = p.menus.CurrentTopMenu;
        if (key.extended) {
            switch (key.code) {
                case Scan::Left:
                    current = Wrap(current - 1, kTopMenuCount);
                    break;
                case Scan::Right:
                    current = Wrap(current + 1, kTopMenuCount);
                    break;
                case Scan::Home:
                case Scan::CtrlLeft:
                    current = 1;
                    break;
                case Scan::End:
                case Scan::CtrlRight:
                    current = kTopMenuCount;
                    break;
                case Scan::F1:
                    ShowHelp(p, 2, 2, "Main (Top) Menu");
                    break;
                case Scan::F2:
                    p.flags.LeaveMenus = true;
                    break;
                default:
                    break;
            }
            if (current != previous) {
                previous = current;
                DrawMenuBar(p);
                HighlightBarTitle(p);
            }
        } else {
            const std::size_t found = p.menus.MenuBarKeys.find(Upper(key.code));
            if (found != std::string::npos) {
                current = static_cast<int>(found) + 1;
                p.flags.LastKey = kEnter;
            }
            if (IsEnter(p.flags.LastKey)) {
                if (previous != current) DrawMenuBar(p);
                p.flags.ToMainMenu = false;
                RunPullDown(p);
                previous = current;
            }
        }
        EndStalledReplay(p, replayed);
    } while (!IsEsc(p.flags.LastKey) && !p.flags.LeaveMenus);
}

// The other extended keys of a pull-down.
static void PullDownKey(Program& p, MenuRecord& m, std::uint8_t code) {
    switch (code) {
        case Scan::Left:
            SwitchTopMenu(p, 8);
            break;
        case Scan::Right:
            SwitchTopMenu(p, 9);
            break;
        case Scan::Home:
        case Scan::CtrlLeft:
            SwitchTopMenu(p, 7);
            break;
        case Scan::End:
        case Scan::CtrlRight:
            SwitchTopMenu(p, 10);
            break;
        case Scan::F1:
            ShowHelp(p, m.helpTopic, m.legend, m.title);
            break;
        case Scan::F2:
            p.flags.LeaveMenus = true;
            break;
        default:
            break;
    }
}

void RunPullDown(Program& p) {
    p.menus.CurrentLevel = 0;
    if (!p.flags.ReplayActive)
        p.menus.ContextPath = std::string(1, p.menus.MenuBarKeys[p.menus.CurrentTopMenu - 1]);
    HighlightBarTitle(p);
    DrawMenu(p, CurrentTop(p));
    ReplayNextKey(p);
    if (!p.flags.ReplayActive) ShowLegend(p, CurrentTop(p).legend);
    do {
        MenuRecord& m = CurrentTop(p);
        const bool replayed = p.flags.ReplayActive;
        if (!replayed) p.flags.LastKey = ReadKeyEvent(p.console);
        const KeyEvent key = p.flags.LastKey;
        if (key.extended) {
            if (!HighlightKey(p, m, key.code, false)) PullDownKey(p, m, key.code);
        } else {
            HandleMenuLetter(p, m);
            p.menus.CurrentLevel = 0;
        }
        EndStalledReplay(p, replayed);
    } while (!IsEsc(p.flags.LastKey) && !p.flags.LeaveMenus && !p.flags.ToMainMenu);
    p.flags.LastKey = kBlank;
    CloseWindow(p.console, p.windows);
    if (!p.flags.LeaveMenus) {
        p.menus.ContextPath.Clear();
        ShowLegend(p, 2);
    }
}

// The other extended keys of a sub-menu: Left and Right do nothing here.
static void SubMenuKey(Program& p, MenuRecord& m, const MenuRecord& parent, std::uint8_t code) {
    switch (code) {
        case Scan::F1:
            ShowHelp(p, m.helpTopic, m.legend, parent.items[parent.highlightedItem]);
            break;
        case Scan::F2:
            p.flags.LeaveMenus = true;
            break;
        default:
            break;
    }
}

void RunSubMenu(Program& p, MenuRecord& parent, int subMenu) {
    MenuRecord& m = p.menus.SubMenus[subMenu];
    p.menus.CurrentLevel = subMenu;
    if (!p.flags.ReplayActive) AppendToPath(p, parent.hotKeys[parent.highlightedItem - 1]);
    MarkOpenItem(p, 1, parent);
    DrawMenu(p, m);
    ReplayNextKey(p);
    if (!p.flags.ReplayActive) ShowLegend(p, m.legend);
    do {
        const bool replayed = p.flags.ReplayActive;
        if (!replayed) p.flags.LastKey = ReadKeyEvent(p.console);
        const KeyEvent key = p.flags.LastKey;
        if (key.extended) {
            if (!HighlightKey(p, m, key.code, true)) SubMenuKey(p, m, parent, key.code);
        } else {
            HandleMenuLetter(p, m);
            p.menus.CurrentLevel = subMenu;
        }
        EndStalledReplay(p, replayed);
    } while (!IsEsc(p.flags.LastKey) && !p.flags.LeaveMenus && !p.flags.ToMainMenu);
    p.flags.LastKey = kBlank;
    CloseWindow(p.console, p.windows);
    if (!p.flags.LeaveMenus) p.menus.ContextPath.RemoveLast();
    MarkOpenItem(p, 0, parent);
}

void HandleMenuLetter(Program& p, MenuRecord& m) {
    const KeyEvent key = p.flags.LastKey;
    if (key.code == Key::Slash) p.flags.ToMainMenu = true;
    const std::size_t found =
        key.code == 0 ? std::string_view::npos : m.hotKeys.view().find(Upper(key.code));
    if (found != std::string_view::npos) {
        PaintRow(p, m, m.highlightedItem, m.normalAttr, true);
        m.highlightedItem = static_cast<int>(found) + 1;
        PaintRow(p, m, m.highlightedItem, m.highlightAttr, true);
        p.flags.LastKey = kEnter;
    }
    if (!IsEnter(p.flags.LastKey)) return;
    const int h = m.highlightedItem;
    if (h < 1 || h > m.itemCount) return;
    switch (m.kinds[h]) {
        case ItemSubMenu:
            for (int s : {4, 5, 6})
                p.menus.SubMenus[s].topRow = h + 2;
            ChooseItem(p, m);
            RunSubMenu(p, m, m.links[h]);
            break;
        case ItemInputArea:
            ChooseItem(p, m);
            RunInputAreaFromMenu(p, m, m.links[h]);
            break;
        case ItemCommand:
            ChooseItem(p, m);
            break;
        default:
            break;
    }
}

void ChooseItem(Program& p, MenuRecord& m) {
    const int h = m.highlightedItem;
    if (m.selectionType == DirectSelection) {
        if (m.markers[h] != 0) return;
        if (m.markedItem >= 1 && m.markedItem <= m.itemCount) {
            m.markers[m.markedItem] = 0;
            WriteText(p.console, m.topRow + m.markedItem, m.leftColumn + 2, AttrCurrent, " ");
        }
        m.markers[h] = 1;
        WriteText(p.console, m.topRow + h, m.leftColumn + 2, AttrCurrent, std::string(1, kMarker));
        m.markedItem = h;
    }
    DispatchCommand(p, p.menus.CurrentTopMenu, p.menus.CurrentLevel, h);
}

void RunInputAreaFromMenu(Program& p, MenuRecord& m, int area) {
    MarkOpenItem(p, 1, m);
    ShowInputArea(p, area, m);
    RunInputArea(p, area, m);
    if (IsEnter(p.flags.LastKey))
        DispatchCommand(p, p.menus.CurrentTopMenu, p.menus.CurrentLevel, m.highlightedItem);
    p.flags.LastKey = kBlank;
    HideCursor(p.console);
    CloseWindow(p.console, p.windows);
    MarkOpenItem(p, 0, m);
}

void DrawMenu(Program& p, MenuRecord& m) {
    const int t = m.topRow;
    const int l = m.leftColumn;
    const int w = m.width;
    OpenWindow(p.console, p.windows, t, l, m.itemCount + 2, w, m.normalAttr, m.frameAttr,
               m.frameKind, "");
    for (int i = 1; i <= m.itemCount; ++i) {
        if (m.markers[i] != 0)
            WriteText(p.console, t + i, l + 2, AttrCurrent, std::string(1, kMarker));
        WriteText(p.console, t + i, l + 3, AttrCurrent, m.items[i]);
        WriteText(p.console, t + i, l + 3, AttrHighlight, m.items[i].view().substr(0, 1));
        if (m.kinds[i] == ItemSubMenu || m.kinds[i] == ItemInputArea) {
            const int column = m.childSide == OpensLeft ? l + 1 : l + w - 2;
            WriteText(p.console, t + i, column, AttrCurrent,
                      m.kinds[i] == ItemSubMenu ? " " : "\x8C");
        }
    }
    if (m.resetHighlight != 0) m.highlightedItem = m.defaultItem;
    if (m.highlightedItem < 1 || m.highlightedItem > m.itemCount) return;
    FillAttr(p.console, t + m.highlightedItem, l + 1, 1, w - 2, m.highlightAttr);
    SetCellAttr(p.console.screen, l + 3, t + m.highlightedItem, LetterAttr(m.highlightAttr, false));
}

void MoveHighlight(Program& p, MenuRecord& m, int direction) {
    const int n = m.itemCount;
    if (n == 0) return;
    PaintRow(p, m, m.highlightedItem, m.normalAttr, false);
    int h = m.highlightedItem;
    int step = direction;
    for (int guard = 0; guard <= n; ++guard) {
        switch (step) {
            case 1:
                h = h <= 1 ? n : h - 1;
                break;
            case 2:
                h = h >= n ? 1 : h + 1;
                break;
            case 4:
                h = 1;
                step = 2;
                break;
            case 5:
                h = n;
                step = 1;
                break;
            default:
                return;
        }
        if (m.kinds[h] != ItemLabel) break;
    }
    m.highlightedItem = h;
    PaintRow(p, m, h, m.highlightAttr, false);
}

void SwitchTopMenu(Program& p, int direction) {
    CloseWindow(p.console, p.windows);
    DrawMenuBar(p);
    int& current = p.menus.CurrentTopMenu;
    switch (direction) {
        case 8:
            current = Wrap(current - 1, kTopMenuCount);
            break;
        case 9:
            current = Wrap(current + 1, kTopMenuCount);
            break;
        case 7:
            current = 1;
            break;
        case 10:
            current = kTopMenuCount;
            break;
        default:
            break;
    }
    HighlightBarTitle(p);
    DrawMenu(p, CurrentTop(p));
    ShowLegend(p, CurrentTop(p).legend);
    p.menus.ContextPath = std::string(1, p.menus.MenuBarKeys[current - 1]);
}

void MarkOpenItem(Program& p, int flag, MenuRecord& m) {
    const int row = m.topRow + m.highlightedItem;
    const bool left = m.childSide == OpensLeft;
    const std::string mark(1, flag == 0 ? ' ' : (left ? '\xAE' : '\xAF'));
    const int first = left ? m.leftColumn + 2 : m.leftColumn + 1;
    const int second = left ? m.leftColumn + m.width - 2 : m.leftColumn + m.width - 3;
    WriteText(p.console, row, first, m.highlightAttr, mark);
    WriteText(p.console, row, second, m.highlightAttr, mark);
    if (flag == 0 && !p.flags.LeaveMenus) ShowLegend(p, m.legend);
}

void NumLockOn(Program& p) {
    p.menus.savedKeyboardFlags = p.menus.keyboardFlags;
    p.menus.keyboardFlags |= kNumLockBit;
    WriteText(p.console, 24, 70, 0x30, "NUMLOCK");
}

void NumLockRestore(Program& p) {
    p.menus.keyboardFlags = static_cast<std::uint8_t>((p.menus.keyboardFlags & ~kNumLockBit) |
                                                      (p.menus.savedKeyboardFlags & kNumLockBit));
    WriteText(p.console, 24, 70, 0x70, "       ");
}

}  // namespace charvo
