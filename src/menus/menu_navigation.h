// The menu engine: the menu bar, the pull-downs and the sub-menus, walked by
// cursor keys and hot letters, and the replay of ContextPath that brings the
// user back to where the menus were left.
#pragma once

#include <vector>

#include "platform/display.h"

namespace charvo {

struct MenuContext;
struct MenuState;
struct MenuUi;
struct MenuRecord;

// The entry from the Data Screen; LastKey holds Esc (replay ContextPath) or
// "/" (start at the menu bar with an empty path).
void OpenMenus(MenuContext p);

void RunMenuBar(MenuContext p);
void RunPullDown(MenuContext p);
void RunSubMenu(MenuContext p, MenuRecord& parent, int subMenu);
void HandleMenuLetter(MenuContext p, MenuRecord& m);
void ChooseItem(MenuContext p, MenuRecord& m);
void RunInputAreaFromMenu(MenuContext p, MenuRecord& m, int area);
void DrawMenu(MenuContext p, MenuRecord& m);
// How a key moves a menu's highlight; labels are skipped.
enum class HighlightMove { Up = 1, Down = 2, First = 4, Last = 5 };
void MoveHighlight(MenuContext p, MenuRecord& m, HighlightMove move);
void HighlightBarTitle(MenuContext p);
void DrawMenuBar(MenuContext p);
// Which pull-down a key in a pull-down switches to.
enum class MenuSwitch { First = 7, Previous = 8, Next = 9, Last = 10 };
void SwitchTopMenu(MenuContext p, MenuSwitch to);
void MarkOpenItem(MenuContext p, int flag, MenuRecord& m);
void ReplayNextKey(MenuContext p);

// Outside the menus, a press on a title of the menu bar: "/" and the
// title's letter, as the keys that open it; false elsewhere.
bool BarTitleKeys(const MenuState& menus, const MouseEvent& mouse, std::vector<KeyEvent>& keys);

// Number entry switches NumLock on while it runs and shows "NUMLOCK" on the
// legend row; the restore puts the user's NumLock state back. Here the state
// is the indicator's own: a terminal gives no access to the keyboard LEDs.
void NumLockOn(MenuUi p);
void NumLockRestore(MenuUi p);

}  // namespace charvo
