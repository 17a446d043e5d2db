// The text form of a screen for headless runs: 25 rows of glyphs as UTF-8,
// a line "--", 25 rows of attributes as hex, and the cursor.
#pragma once

#include <string>

#include "platform/display.h"

namespace charvo {

std::string ScreenDump(const TextScreen& screen, const CursorState& cursor);

}  // namespace charvo
