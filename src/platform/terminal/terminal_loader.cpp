// The shared build: the terminal backend, with ncurses and chafa under it,
// comes from its plugin, loaded when a run opens the terminal.
#include <stdexcept>
#include <string>

#include "platform/plugin_library.h"
#include "platform/terminal/terminal_display.h"

namespace charvo {

std::unique_ptr<Display> OpenTerminalDisplay(TerminalGraphics graphics, bool mouse) {
    std::string error;
    const void* table = LoadPluginTable("charvo-terminal", "CharvoTerminalBackend", error);
    if (table == nullptr) throw std::runtime_error("the terminal cannot be used: " + error);
    return static_cast<const TerminalBackend*>(table)->open(graphics, mouse);
}

}  // namespace charvo
