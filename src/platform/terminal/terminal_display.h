// The terminal backend: the text screen shown with ncursesw in a terminal of
// at least 80x25, keys read from it, the bell for tones.
#pragma once

#include <memory>

#include "platform/display.h"

namespace charvo {

// Takes over the terminal until the display is destroyed; the terminal is
// also put back on a fatal signal, an uncaught exception and exit().
// Throws std::runtime_error when stdin or stdout is not a terminal or the
// terminal type cannot be used. Only one can be open at a time.
std::unique_ptr<Display> OpenTerminalDisplay();

}  // namespace charvo
