// Reading a whole input the user named (a key script, a CSV file): a file,
// a pipe, or "-" for standard input. A folder or an unreadable file is a
// failure with its reason, never an exception.
#pragma once

#include <string>

namespace charvo {

// False on any failure, with the reason ("is a folder", the system's
// words) in `reason`.
bool ReadInputFile(const std::string& path, std::string& text, std::string& reason);

}  // namespace charvo
