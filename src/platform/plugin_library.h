// The backends that wrap a large library (cairo; ncurses and chafa) are
// plugins of their own in the shared build, loaded by the run that uses
// them: a batch job or --version then starts without loading those
// libraries and the dozens they pull in. A plugin hands out one table of
// functions through one extern "C" entry; the static build links the same
// tables in instead.
#pragma once

#include <string>
#include <string_view>

namespace charvo {

// The table that the function `entry` of the plugin `name` (a file
// name.so) returns, the plugin found beside the running program (the build
// folder) or else in the install's plugin folder. Null, with the reason in
// one line in `error`, when it cannot be loaded. A plugin stays loaded
// until the program ends.
const void* LoadPluginTable(std::string_view name, const char* entry, std::string& error);

}  // namespace charvo
