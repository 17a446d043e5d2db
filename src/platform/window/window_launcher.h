// charvo itself is linked fully static, so that a batch export starts without
// any loader work. SDL cannot live in such a program: it loads the X11,
// Wayland and sound libraries of the desktop it meets. So the window runs in
// charvo-window, the same program linked against the shared libraries and
// installed beside charvo, and --window hands the command line over to it.
#pragma once

#include <string>

namespace charvo {

// Replaces this process with charvo-window from the directory of the running
// program, with the same arguments. Returns only when that fails, with the
// reason in one line.
std::string ExecWindowProgram(char** argv);

}  // namespace charvo
