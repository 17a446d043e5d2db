// The plugin charvo-terminal.so: the terminal backend behind the one entry
// that the shared charvo looks up (terminal_loader.cpp).
#include "platform/terminal/terminal_display.h"

namespace {

std::unique_ptr<charvo::Display> Open(charvo::TerminalGraphics graphics, bool mouse) {
    return charvo::OpenTerminalDisplay(graphics, mouse);
}

const charvo::TerminalBackend kBackend{.open = Open};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* CharvoTerminalBackend() {
    return &kBackend;
}
