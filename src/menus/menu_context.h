// The state the menu engine and the screens around it work on.
#pragma once

#include "menus/help.h"
#include "menus/menu_tree.h"
#include "textui/text_ui.h"

namespace charvo {

struct ChartDocument;

// A screen that opens help windows and shows the NumLock indicator: the text
// UI with the help topics and lines and the keyboard state of the menus.
struct MenuUi : TextUi {
    MenuState& menus;
    HelpState& help;
};

// What a menu choice runs: (top menu, level, item), level 0 for a choice in
// a top menu. The program above the menus decides what each one does.
class MenuCommands {
  public:
    virtual void Dispatch(int topMenu, int level, int item) = 0;

  protected:
    ~MenuCommands() = default;
};

// The menu engine: the screen, the document its input areas edit, and the
// commands its choices run.
struct MenuContext : MenuUi {
    ChartDocument& doc;
    MenuCommands& commands;
};

}  // namespace charvo
