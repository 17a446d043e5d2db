// Key scripts: text in which every character is one ordinary key and named
// keys stand in angle brackets, e.g. "SALES<Enter><F2><Down>". The mouse
// stands in angle brackets too, at a cell counted from 0,0 at the top left:
// <Click 12,0> (press and release), <DoubleClick 12,0>, <Press x,y>,
// <Release x,y>, <Drag x,y>, <Wheel down> or <Wheel up> (optionally at x,y),
// and <S-Wheel down> with Shift held. <Paste TEXT> is a paste of TEXT, in
// which \t is a tab, \n a line end, \> a ">" and \\ a backslash.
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
std::vector<InputEvent> ParseInputScript(std::string_view text);

// The same for a script of keys only: the mouse in it throws KeyScriptError.
std::vector<KeyEvent> ParseKeyScript(std::string_view text);

}  // namespace charvo
