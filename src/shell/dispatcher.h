// Turning a menu choice (top menu, level, item) into an action: the triple
// finds the item's row in the menu tree, and the row's MenuAction says what
// runs: the chart type, the View and Files commands, Quit, the Multiple Entry
// forms and the annotation modes; and the menu path the user comes back to
// afterwards.
#pragma once

#include "menus/menu_context.h"

namespace charvo {

struct Program;

// Level 0 is a choice in a top menu; levels 1..14 a choice in that sub-menu.
void DispatchCommand(Program& p, int topMenu, int level, int item);

// The menus' commands, as the program runs them.
class Dispatcher final : public MenuCommands {
  public:
    explicit Dispatcher(Program& p) : p_(p) {}
    void Dispatch(int topMenu, int level, int item) override {
        DispatchCommand(p_, topMenu, level, item);
    }

  private:
    Program& p_;
};

}  // namespace charvo
