// The window runs in a program of its own, charvo-window: SDL loads the X11,
// Wayland and sound libraries of the desktop it meets, which a batch export
// or a terminal session has no use for and should not wait for, and which a
// fully static charvo (CHARVO_STATIC) could not load at all. --window hands
// the command line over to it.
#pragma once

#include <string>

namespace charvo {

// Replaces this process with charvo-window, found beside the running program
// (in the build folder) or where the install put it, with the same
// arguments. Returns only when that fails, with the reason in one line.
std::string ExecWindowProgram(char** argv);

}  // namespace charvo
