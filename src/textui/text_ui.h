// What every screen, form and dialog works on: the console with its cells,
// the stack of windows, and the flags that steer the main loop (LastKey
// among them). Layers above widen it with the state they need besides.
#pragma once

#include "textui/console.h"
#include "textui/main_loop_state.h"
#include "textui/window_stack.h"

namespace charvo {

struct TextUi {
    Console& console;
    WindowStack& windows;
    MainLoopState& flags;
};

}  // namespace charvo
