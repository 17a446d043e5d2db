// The help windows: one fixed text per kind of screen or menu, opened with F1
// almost everywhere and titled with the place the user pressed it at.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "menus/key_legends.h"

namespace charvo {

struct MenuUi;

constexpr int kHelpLineCount = 27;

struct HelpState {
    std::array<std::string, kHelpLineCount + 1> HelpLines;  // 1..27
    bool HelpCursorShown = false;
};

void FillHelpLines(HelpState& help);

// Shows help topic 1..9 until Esc or F1; afterwards shows `legend` and
// leaves a blank in LastKey, so the caller's loop does not end on that Esc.
void ShowHelp(MenuUi p, int topic, Legend legend, std::string_view name);

}  // namespace charvo
