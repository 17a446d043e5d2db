/*
 * Runs the menus as nested key loops: OpenMenus starts RunMenuBar, which calls RunPullDown, which
 * reaches RunSubMenu through HandleMenuLetter, and a sub-menu can open another the same way. The
 * loops talk through shared flags: LastKey carries the key being handled, LeaveMenus ends all of
 * them, ToMainMenu ends those below the bar. Each level below the bar adds its letter to
 * ContextPath on the way in and takes it off on Esc, but not when LeaveMenus is set, so a later
 * Esc can replay the path. Mouse clicks are turned into keys and go through the same loops.
 */
#include "menus/menu_navigation.h"

#include <string>

#include "menus/help.h"
#include "menus/key_legends.h"
#include "menus/menu_context.h"
#include "menus/menu_tree.h"
#include "menus/setting_entry.h"
#include "textui/text_roles.h"
#include "textui/text_screen.h"
#include "textui/window_stack.h"

namespace charvo {

namespace {

constexpr KeyEvent kBlank{false, ' '};
constexpr KeyEvent kEnter{false, Key::Enter};
constexpr std::uint8_t kNumLockBit = 0x20;
constexpr char kMarker = '\x10';

// Hot keys are ASCII letters; other bytes stay as they are whatever the locale.
char Upper(std::uint8_t c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
}

MenuRecord& CurrentTop(MenuContext p) {
    return p.menus.TopMenus[p.menus.CurrentTopMenu];
}

// The hot letter's attribute on a row in `attr`; a letter reached by typing it
// shows brighter inside the bar than one reached by the cursor keys.
std::uint8_t LetterAttr(std::uint8_t attr, bool byLetter) {
    switch (attr) {
        case AttrOf(TextRole::TopMenuHighlight):
            return AttrOf(TextRole::TopMenuHotLetter);
        case AttrOf(TextRole::SubMenuHighlight):
        case AttrOf(TextRole::AnnotationHighlight):
            return AttrOf(byLetter ? TextRole::TypedHotLetter : TextRole::SubMenuHotLetter);
        case AttrOf(TextRole::TopMenu):
            return AttrOf(TextRole::BarTitleHotKey);
        default:
            return static_cast<std::uint8_t>(attr + 12);
    }
}

void PaintRow(MenuContext p, const MenuRecord& m, int item, std::uint8_t attr, bool byLetter) {
    if (item < 1 || item > m.itemCount) return;
    // The fill spans the inside of the frame, width - 2 cells, so the hot letter must be
    // recoloured after it. FillAttr takes row then column, SetCellAttr column then row.
    FillAttr(p.console, m.topRow + item, m.leftColumn + 1, 1, m.width - 2, attr);
    SetCellAttr(p.console.screen, m.leftColumn + 3, m.topRow + item, LetterAttr(attr, byLetter));
}

// The key came from the replay: if it opened nothing that took the rest of
// the path, the path cannot be followed any further from here.
void EndStalledReplay(MenuContext p, bool replayed) {
    if (replayed && p.flags.ReplayActive && !p.flags.LeaveMenus) p.flags.ReplayActive = false;
}

void AppendToPath(MenuContext p, char letter) {
    p.menus.ContextPath.Append(letter);  // a full path keeps its six letters
}

// The keys that move a menu's highlight; in a sub-menu Home and End do too
// (in a pull-down they switch menus). Returns whether the key was one.
bool HighlightKey(MenuContext p, MenuRecord& m, std::uint8_t code, bool homeAndEnd) {
    HighlightMove move;
    if (code == Scan::Up) {
        move = HighlightMove::Up;
    } else if (code == Scan::Down) {
        move = HighlightMove::Down;
    } else if (code == Scan::PgUp || (homeAndEnd && code == Scan::Home)) {
        move = HighlightMove::First;
    } else if (code == Scan::PgDn || (homeAndEnd && code == Scan::End)) {
        move = HighlightMove::Last;
    } else {
        return false;
    }
    MoveHighlight(p, m, move);
    return true;
}

// Makes the highlight run round: with 8 menus, 0 becomes 8 and 9 becomes 1.
int Wrap(int value, int count) {
    if (value < 1) return count;
    if (value > count) return 1;
    return value;
}

// --- Clicks -----------------------------------------------------------------

constexpr KeyEvent kEsc{false, Key::Esc};

// The top menu whose title on the bar is under the mouse, or 0.
int BarTitleAt(const MenuState& menus, const MouseEvent& mouse) {
    if (mouse.row != 1 || mouse.action != MouseAction::Press) return 0;
    for (int t = 1; t <= kTopMenuCount; ++t) {
        const MenuRecord& m = menus.TopMenus[t];
        const int width = static_cast<int>(m.title.size()) + 2;
        if (mouse.column >= m.barColumn && mouse.column < m.barColumn + width) return t;
    }
    return 0;
}

bool InsideFrame(const MenuRecord& m, const MouseEvent& mouse) {
    // The frame has a line above and one below the items, so a menu of 4 items at row 2 covers
    // rows 2 to 7.
    return mouse.row >= m.topRow && mouse.row <= m.topRow + m.itemCount + 1 &&
           mouse.column >= m.leftColumn && mouse.column < m.leftColumn + m.width;
}

// The item under the mouse (its row inside the frame), or 0.
int ItemUnder(const MenuRecord& m, const MouseEvent& mouse) {
    const int item = mouse.row - m.topRow;
    if (item < 1 || item > m.itemCount) return 0;
    if (mouse.column <= m.leftColumn || mouse.column >= m.leftColumn + m.width - 1) return 0;
    return item;
}

// Choosing an item as its letter does; where another item comes first with
// the same letter, the highlight is walked there from the first item.
void ItemKeys(const MenuRecord& m, int item, std::vector<KeyEvent>& keys) {
    if (m.items[item].kind == ItemLabel) return;
    const char letter = m.hotKeys[item - 1];
    // A letter typed into a menu finds its first match in hotKeys, so it can stand for this item
    // just when that match is at item - 1.
    if (m.hotKeys.view().find(letter) == static_cast<std::size_t>(item - 1)) {
        keys.push_back(KeyEvent{false, static_cast<std::uint8_t>(letter)});
        return;
    }
    // PgUp goes to the first item that is not a label, and Down skips labels, so one Down is sent
    // for each later item that is no label. For the third of three items, without labels, this
    // gives PgUp, Down, Down, Enter.
    keys.push_back(KeyEvent{true, Scan::PgUp});
    int first = 1;
    while (first < item && m.items[first].kind == ItemLabel)
        ++first;
    for (int i = first + 1; i <= item; ++i)
        if (m.items[i].kind != ItemLabel) keys.push_back(KeyEvent{true, Scan::Down});
    keys.push_back(kEnter);
}

// A click among the open menus: on an item, that item, after an Esc for
// each menu open above its own; on a title of the bar, that menu, after an
// Esc for every open one; anywhere else, one Esc (nothing on the bar row).
void MenuClickKeys(MenuContext p, const MouseEvent& mouse, std::vector<KeyEvent>& keys) {
    const std::vector<const MenuRecord*>& open = p.menus.OpenMenus;
    if (mouse.action != MouseAction::Press) {
        if (!open.empty()) WheelKeys(mouse, keys);
        return;
    }
    // A sub-menu overlaps the edge of its parent, so the menu opened last is tested first. With
    // three menus open, a press in the lowest one sends two Esc and then the keys of its item; a
    // press on its frame sends the two Esc alone.
    for (std::size_t d = open.size(); d-- > 0;) {
        const MenuRecord& m = *open[d];
        if (!InsideFrame(m, mouse)) continue;
        keys.insert(keys.end(), open.size() - 1 - d, kEsc);
        if (const int item = ItemUnder(m, mouse); item != 0) ItemKeys(m, item, keys);
        return;
    }
    if (const int title = BarTitleAt(p.menus, mouse); title != 0) {
        keys.insert(keys.end(), open.size(), kEsc);
        keys.push_back(KeyEvent{false, static_cast<std::uint8_t>(p.menus.MenuBarKeys[title - 1])});
        return;
    }
    if (mouse.row != 1) keys.push_back(kEsc);
}

// Keeps a menu on the open list while it runs, and clicks meaning what they
// do among the open menus.
class OpenMenu {
  public:
    // Copying p keeps the handler on the same menus, since MenuUi holds them by reference. The bar
    // passes null: it needs the click handling but has no frame to list.
    OpenMenu(MenuContext p, const MenuRecord* m)
        : p_(p), scope_(p.console, [p](const MouseEvent& mouse, std::vector<KeyEvent>& keys) {
              MenuClickKeys(p, mouse, keys);
          }) {
        if (m != nullptr) p_.menus.OpenMenus.push_back(m);
        pushed_ = m != nullptr;
    }
    ~OpenMenu() {
        // Pops the last entry, not a given one, so these objects must end in the reverse order of
        // their start, as they do as locals of nested loops.
        if (pushed_) p_.menus.OpenMenus.pop_back();
    }
    OpenMenu(const OpenMenu&) = delete;
    OpenMenu& operator=(const OpenMenu&) = delete;

  private:
    MenuContext p_;
    ClickScope scope_;
    bool pushed_ = false;
};

}  // namespace

bool BarTitleKeys(const MenuState& menus, const MouseEvent& mouse, std::vector<KeyEvent>& keys) {
    const int title = BarTitleAt(menus, mouse);
    if (title == 0) return false;
    keys.push_back(KeyEvent{false, Key::Slash});
    keys.push_back(KeyEvent{false, static_cast<std::uint8_t>(menus.MenuBarKeys[title - 1])});
    return true;
}

// Feeds the loops one stored letter at a time: each menu calls this once after drawing itself, and
// its loop then handles LastKey without reading the keyboard. With the path "DV" the bar takes D
// and opens Data, which takes V and opens Values; Values finds the path empty, switches the replay
// off and waits for the user.
void ReplayNextKey(MenuContext p) {
    if (!p.flags.ReplayActive) return;
    if (p.menus.ReplayPath.empty()) {
        p.flags.ReplayActive = false;
    } else {
        p.flags.LastKey = KeyEvent{false, static_cast<std::uint8_t>(p.menus.ReplayPath[0])};
        p.menus.ReplayPath = p.menus.ReplayPath.view().substr(1);
    }
    p.flags.LastKey.extended = false;
}

void OpenMenus(MenuContext p) {
    p.flags.LeaveMenus = false;
    HideCursor(p.console);
    if (IsEsc(p.flags.LastKey)) {
        // The path is copied because the replay eats its letters, while ContextPath must still
        // name the place once the user is there. An empty ContextPath ends the replay at the bar.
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

void HighlightBarTitle(MenuContext p) {
    const MenuRecord& m = CurrentTop(p);
    // The first fill colours the title with a blank on each side, the second recolours the leading
    // blank and the hot letter, so their order matters.
    FillAttr(p.console, 1, m.barColumn, 1, static_cast<int>(m.title.size()) + 2,
             AttrOf(TextRole::BarTitle));
    FillAttr(p.console, 1, m.barColumn, 1, 2, AttrOf(TextRole::BarTitleHotKey));
}

void DrawMenuBar(MenuContext p) {
    FillAttr(p.console, 1, 1, 1, p.menus.columns, AttrOf(TextRole::MainFrame));
    // These are the cells of the hot letters, one past each barColumn that the menu layout
    // computes. They follow from the title lengths: ChartType has barColumn 5 and its letter at 6,
    // Data has 17 and 18. A changed title means changed numbers here.
    const int columns[kTopMenuCount] = {6, 18, 25, 34, 42, 57, 64, 72};
    for (int m = 0; m < kTopMenuCount; ++m)
        WriteText(p.console, 1, columns[m], AttrOf(TextRole::MenuBarHotKey),
                  std::string(1, p.menus.MenuBarKeys[m]));
}

void RunMenuBar(MenuContext p) {
    const OpenMenu bar(p, nullptr);
    int previous = p.menus.CurrentTopMenu;
    HighlightBarTitle(p);
    ReplayNextKey(p);
    if (!p.flags.ReplayActive) ShowLegend(p.console, Legend::MenuBar);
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
                    ShowHelp(p, 2, Legend::MenuBar, "Main (Top) Menu");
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
                // Cleared before each pull-down; "/" sets it again to bring the user back here,
                // and this loop does not end on it.
                p.flags.ToMainMenu = false;
                RunPullDown(p);
                previous = current;
            }
        }
        EndStalledReplay(p, replayed);
    } while (!IsEsc(p.flags.LastKey) && !p.flags.LeaveMenus);
}

// The other extended keys of a pull-down.
static void PullDownKey(MenuContext p, MenuRecord& m, std::uint8_t code) {
    switch (code) {
        case Scan::Left:
            SwitchTopMenu(p, MenuSwitch::Previous);
            break;
        case Scan::Right:
            SwitchTopMenu(p, MenuSwitch::Next);
            break;
        case Scan::Home:
        case Scan::CtrlLeft:
            SwitchTopMenu(p, MenuSwitch::First);
            break;
        case Scan::End:
        case Scan::CtrlRight:
            SwitchTopMenu(p, MenuSwitch::Last);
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

void RunPullDown(MenuContext p) {
    // The pull-down shown changes with Left and Right (SwitchTopMenu keeps
    // the open list naming the current one).
    const OpenMenu pullDown(p, &CurrentTop(p));
    // Dispatch reports this level, so it is set on entry and again after HandleMenuLetter, because
    // a sub-menu leaves its own number in it.
    p.menus.CurrentLevel = 0;
    // During a replay the path already holds this letter and those after it; writing it here would
    // lose them.
    if (!p.flags.ReplayActive)
        p.menus.ContextPath = std::string(1, p.menus.MenuBarKeys[p.menus.CurrentTopMenu - 1]);
    HighlightBarTitle(p);
    DrawMenu(p, CurrentTop(p));
    ReplayNextKey(p);
    if (!p.flags.ReplayActive) ShowLegend(p.console, CurrentTop(p).legend);
    do {
        // Fetched anew each time round, as Left and Right change the current menu.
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
    // Without this the Esc that closed the pull-down would end the menu bar's loop too.
    p.flags.LastKey = kBlank;
    CloseWindow(p.console, p.windows);
    // When the user leaves the menus from inside, the path stays whole for the next replay; Esc
    // and "/" return to the bar, where the path is empty.
    if (!p.flags.LeaveMenus) {
        p.menus.ContextPath.Clear();
        ShowLegend(p.console, Legend::MenuBar);
    }
}

// The other extended keys of a sub-menu: Left and Right do nothing here.
static void SubMenuKey(MenuContext p, MenuRecord& m, const MenuRecord& parent, std::uint8_t code) {
    switch (code) {
        case Scan::F1:
            // A sub-menu shared by several items has just one title of its own, so help is titled
            // with the label of the parent's item that opened it.
            ShowHelp(p, m.helpTopic, m.legend, parent.items[parent.highlightedItem].label);
            break;
        case Scan::F2:
            p.flags.LeaveMenus = true;
            break;
        default:
            break;
    }
}

void RunSubMenu(MenuContext p, MenuRecord& parent, int subMenu) {
    MenuRecord& m = p.menus.SubMenus[subMenu];
    const OpenMenu open(p, &m);
    p.menus.CurrentLevel = subMenu;
    if (!p.flags.ReplayActive) AppendToPath(p, parent.hotKeys[parent.highlightedItem - 1]);
    MarkOpenItem(p, 1, parent);
    DrawMenu(p, m);
    ReplayNextKey(p);
    if (!p.flags.ReplayActive) ShowLegend(p.console, m.legend);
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
    // Mirrors the append on entry: going back to the parent shortens the path by this menu's
    // letter, for example from "DV" to "D".
    if (!p.flags.LeaveMenus) p.menus.ContextPath.RemoveLast();
    MarkOpenItem(p, 0, parent);
}

// Handles a plain key for pull-downs and sub-menus alike: a hot letter moves the highlight and
// turns into Enter, and Enter runs the highlighted item by its kind. Items that open something are
// first passed to ChooseItem, so a command is dispatched before the sub-menu or input area
// appears.
void HandleMenuLetter(MenuContext p, MenuRecord& m) {
    const KeyEvent key = p.flags.LastKey;
    if (key.code == Key::Slash) p.flags.ToMainMenu = true;
    // Labels have a zero byte in hotKeys to keep each position equal to the item number less one,
    // so a zero code must not be searched for.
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
    switch (m.items[h].kind) {
        case ItemSubMenu:
            // Several items share these sub-menus, so the row cannot be fixed in advance.
            // Pull-downs have their top frame line on row 2: item 3 lies on row 5, and so does the
            // top of its sub-menu.
            for (int s : {SubMenu::TitleItems, SubMenu::NoteItems, SubMenu::ChartLine})
                p.menus.SubMenus[s].topRow = h + 2;
            ChooseItem(p, m);
            RunSubMenu(p, m, m.items[h].link);
            break;
        case ItemInputArea:
            ChooseItem(p, m);
            RunInputAreaFromMenu(p, m, m.items[h].link);
            break;
        case ItemCommand:
            ChooseItem(p, m);
            break;
        default:
            break;
    }
}

void ChooseItem(MenuContext p, MenuRecord& m) {
    const int h = m.highlightedItem;
    if (m.selectionType == DirectSelection) {
        // The marked item is in force already, so choosing it again dispatches nothing.
        if (m.markers[h] != 0) return;
        if (m.markedItem >= 1 && m.markedItem <= m.itemCount) {
            m.markers[m.markedItem] = 0;
            WriteText(p.console, m.topRow + m.markedItem, m.leftColumn + 2, AttrCurrent, " ");
        }
        m.markers[h] = 1;
        WriteText(p.console, m.topRow + h, m.leftColumn + 2, AttrCurrent, std::string(1, kMarker));
        m.markedItem = h;
    }
    // What a command opens gives clicks its own meaning, or none: a click on
    // the menus beneath it must not reach it as their letters.
    const ClickScope command(p.console, {});
    p.commands.Dispatch(p.menus.CurrentTopMenu, p.menus.CurrentLevel, h);
}

// Runs an input area beside the item that opened it. When the entry ends with Enter, the item is
// dispatched with the same numbers that ChooseItem passes; Esc skips this call. The area's window
// stays open during the call, and LastKey is blanked afterwards so that the menu's own loop goes
// on.
void RunInputAreaFromMenu(MenuContext p, MenuRecord& m, int area) {
    MarkOpenItem(p, 1, m);
    ShowInputArea(p, area, m);
    {
        // A press outside the area is Esc, as outside a menu.
        const InputAreaRecord& a = p.menus.InputAreas[area];
        const ClickScope clicks(
            p.console,
            [&a](const MouseEvent& mouse, std::vector<KeyEvent>& keys) {
                const bool inside =
                    mouse.row >= a.topRow && mouse.row < a.topRow + kInputAreaRows &&
                    mouse.column >= a.leftColumn && mouse.column < a.leftColumn + a.width;
                if (mouse.action == MouseAction::Press && !inside) keys.push_back(kEsc);
            },
            TypedPasteKeys);
        RunInputArea(p, area, m);
    }
    const ClickScope command(p.console, {});
    if (IsEnter(p.flags.LastKey))
        p.commands.Dispatch(p.menus.CurrentTopMenu, p.menus.CurrentLevel, m.highlightedItem);
    p.flags.LastKey = kBlank;
    HideCursor(p.console);
    CloseWindow(p.console, p.windows);
    MarkOpenItem(p, 0, m);
}

void DrawMenu(MenuContext p, MenuRecord& m) {
    const int t = m.topRow;
    const int l = m.leftColumn;
    const int w = m.width;
    OpenWindow(p.console, p.windows,
               {.row = t,
                .column = l,
                .height = m.itemCount + 2,
                .width = w,
                .attr = m.normalAttr,
                .frameAttr = m.frameAttr,
                .frameKind = m.frameKind});
    for (int i = 1; i <= m.itemCount; ++i) {
        if (m.markers[i] != 0)
            WriteText(p.console, t + i, l + 2, AttrCurrent, std::string(1, kMarker));
        WriteText(p.console, t + i, l + 3, AttrCurrent, m.items[i].label);
        WriteText(p.console, t + i, l + 3, AttrHighlight, m.items[i].label.view().substr(0, 1));
        if (m.items[i].kind == ItemSubMenu || m.items[i].kind == ItemInputArea) {
            const int column = m.childSide == OpensLeft ? l + 1 : l + w - 2;
            WriteText(p.console, t + i, column, AttrCurrent,
                      m.items[i].kind == ItemSubMenu ? " " : "\x8C");
        }
    }
    // Menus with resetHighlight open on their default item; the others come back to the item last
    // highlighted.
    if (m.resetHighlight != 0) m.highlightedItem = m.defaultItem;
    if (m.highlightedItem < 1 || m.highlightedItem > m.itemCount) return;
    FillAttr(p.console, t + m.highlightedItem, l + 1, 1, w - 2, m.highlightAttr);
    SetCellAttr(p.console.screen, l + 3, t + m.highlightedItem, LetterAttr(m.highlightAttr, false));
}

void MoveHighlight(MenuContext p, MenuRecord& m, HighlightMove move) {
    const int n = m.itemCount;
    if (n == 0) return;
    PaintRow(p, m, m.highlightedItem, m.normalAttr, false);
    int h = m.highlightedItem;
    int step = static_cast<int>(move);
    // At most n + 1 steps, so a menu of nothing but labels cannot hold the loop. In a menu of 7
    // items where 6 and 7 are labels, Last tries 7, then 6, and stops at 5; Down from 5 passes 6
    // and 7 and wraps to 1.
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
        if (m.items[h].kind != ItemLabel) break;
    }
    m.highlightedItem = h;
    PaintRow(p, m, h, m.highlightAttr, false);
}

void SwitchTopMenu(MenuContext p, MenuSwitch to) {
    // One window is closed and one opened, so the single CloseWindow at the end of RunPullDown
    // still matches.
    CloseWindow(p.console, p.windows);
    DrawMenuBar(p);
    int& current = p.menus.CurrentTopMenu;
    switch (to) {
        case MenuSwitch::Previous:
            current = Wrap(current - 1, kTopMenuCount);
            break;
        case MenuSwitch::Next:
            current = Wrap(current + 1, kTopMenuCount);
            break;
        case MenuSwitch::First:
            current = 1;
            break;
        case MenuSwitch::Last:
            current = kTopMenuCount;
            break;
    }
    HighlightBarTitle(p);
    DrawMenu(p, CurrentTop(p));
    // The pull-down is the last menu on the list while its keys are handled, so this is the entry
    // to exchange; clicks would otherwise be measured against the old frame.
    if (!p.menus.OpenMenus.empty()) p.menus.OpenMenus.back() = &CurrentTop(p);
    ShowLegend(p.console, CurrentTop(p).legend);
    p.menus.ContextPath = std::string(1, p.menus.MenuBarKeys[current - 1]);
}

void MarkOpenItem(MenuContext p, int flag, MenuRecord& m) {
    const int row = m.topRow + m.highlightedItem;
    const bool left = m.childSide == OpensLeft;
    const std::string mark(1, flag == 0 ? ' ' : (left ? '\xAE' : '\xAF'));
    // The child window overlaps the parent by two columns, and both marks avoid it. A parent at
    // column 16, 12 wide and opening right, has marks at 17 and 25 while its child begins at 26;
    // opening left, the marks are at 18 and 26 and the child ends at 17.
    const int first = left ? m.leftColumn + 2 : m.leftColumn + 1;
    const int second = left ? m.leftColumn + m.width - 2 : m.leftColumn + m.width - 3;
    WriteText(p.console, row, first, m.highlightAttr, mark);
    WriteText(p.console, row, second, m.highlightAttr, mark);
    if (flag == 0 && !p.flags.LeaveMenus) ShowLegend(p.console, m.legend);
}

void NumLockOn(MenuUi p) {
    // One state is saved, so the calls do not nest: a second call before the restore would save
    // the bit as set.
    p.menus.savedKeyboardFlags = p.menus.keyboardFlags;
    p.menus.keyboardFlags |= kNumLockBit;
    WriteText(p.console, kLegendRow, 70, AttrOf(TextRole::NumLock), "NUMLOCK");
}

void NumLockRestore(MenuUi p) {
    // Takes back the NumLock bit alone; other bits keep changes made in between. Saved 0x00 and
    // now 0x21 gives 0x01.
    p.menus.keyboardFlags = static_cast<std::uint8_t>((p.menus.keyboardFlags & ~kNumLockBit) |
                                                      (p.menus.savedKeyboardFlags & kNumLockBit));
    WriteText(p.console, kLegendRow, 70, AttrOf(TextRole::Legend), "       ");
}

}  // namespace charvo
