// The terminal backend: the text screen shown with ncursesw in a terminal of
// at least 80x25, the chart with libchafa (chafa_presenter.h), keys read from
// it with the mouse, the bell for tones.
#pragma once

#include <memory>

#include "platform/display.h"

namespace charvo {

// How charts show in the terminal: Auto picks sixel, kitty or iTerm2 images
// where the terminal, asked at start, says it shows them, else Unicode block
// symbols.
enum class TerminalGraphics { Auto, Sixel, Kitty, Symbols };

// Takes over the terminal until the display is destroyed; the terminal is
// also put back on a fatal signal, an uncaught exception and exit().
// Throws std::runtime_error when stdin or stdout is not a terminal or the
// terminal type cannot be used. Only one can be open at a time. With
// `mouse` the terminal reports clicks and the wheel while the program runs
// (and its own selection then takes Shift, as terminals have it).
std::unique_ptr<Display> OpenTerminalDisplay(TerminalGraphics graphics = TerminalGraphics::Auto,
                                             bool mouse = true);

// The backend as its plugin hands it out to the shared charvo
// (terminal_plugin.cpp), which then loads ncurses only for a terminal run.
struct TerminalBackend {
    std::unique_ptr<Display> (*open)(TerminalGraphics graphics, bool mouse);
};

}  // namespace charvo
