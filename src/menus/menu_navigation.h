// The menu engine: the menu bar, the pull-downs and the sub-menus, walked by
// cursor keys and hot letters, and the replay of ContextPath that brings the
// user back to where the menus were left.
#pragma once

namespace charvo {

struct Program;
struct MenuRecord;

// The entry from the Data Screen; LastKey holds Esc (replay ContextPath) or
// "/" (start at the menu bar with an empty path).
void OpenMenus(Program& p);

void RunMenuBar(Program& p);
void RunPullDown(Program& p);
void RunSubMenu(Program& p, MenuRecord& parent, int subMenu);
void HandleMenuLetter(Program& p, MenuRecord& m);
void ChooseItem(Program& p, MenuRecord& m);
void RunInputAreaFromMenu(Program& p, MenuRecord& m, int area);
void DrawMenu(Program& p, MenuRecord& m);
void MoveHighlight(Program& p, MenuRecord& m, int direction);
void HighlightBarTitle(Program& p);
void DrawMenuBar(Program& p);
void SwitchTopMenu(Program& p, int direction);
void MarkOpenItem(Program& p, int flag, MenuRecord& m);
void ReplayNextKey(Program& p);

// Number entry switches NumLock on while it runs and shows "NUMLOCK" on the
// legend row; the restore puts the user's NumLock state back. Here the state
// is the indicator's own: a terminal gives no access to the keyboard LEDs.
void NumLockOn(Program& p);
void NumLockRestore(Program& p);

}  // namespace charvo
