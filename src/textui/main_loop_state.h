// The flags through which menus, forms and dialogs steer the main loop, and
// LastKey, through which a dialog reports to its caller: "Y" when it did
// its work, Esc when it was cancelled or failed, the neutral key when the
// caller should simply carry on.
#pragma once

#include "platform/display.h"

namespace charvo {

struct MainLoopState {
    bool LeaveMainLoop = false;
    bool LeaveMenus = false;
    bool ToMainMenu = false;
    bool ReplayActive = false;
    bool GraphRequested = false;
    bool PrintRequested = false;
    bool QuitRequested = false;
    KeyEvent LastKey{};
};

}  // namespace charvo
