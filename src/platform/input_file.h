// Reading a whole input the user named (a key script, a CSV file): a file,
// a pipe, or "-" for standard input. A folder or an unreadable file is a
// failure with its reason, never an exception.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace charvo {

// False on any failure, with the reason ("it is a folder", the system's
// words) in `reason`. More than `most` bytes is a failure too, found
// without reading them all.
bool ReadInputFile(const std::string& path, std::string& text, std::string& reason,
                   std::size_t most = std::numeric_limits<std::size_t>::max());

}  // namespace charvo
