// Key scripts: text in which every character is one ordinary key and named
// keys stand in angle brackets, e.g. "SALES<Enter><F2><Down>".
#pragma once

#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/display.h"

namespace charvo {

struct KeyScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Newlines are ignored; UTF-8 characters become their code page 437 bytes.
// An unknown name, an unclosed "<" or a character without a code page 437
// byte throws KeyScriptError.
std::vector<KeyEvent> ParseKeyScript(std::string_view text);

}  // namespace charvo
