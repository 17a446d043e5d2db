// The key legends: one 78-character line of key hints on row 24 for every
// kind of screen, made of parts that each name a key; a click on a part is
// that key.
#pragma once

#include <array>
#include <string>

namespace charvo {

struct Console;

// The legends by the screens they serve.
enum class Legend {
    None = 0,
    DataScreen = 1,
    MenuBar = 2,
    PullDown = 3,
    SubMenu = 4,
    InputArea = 5,
    TextInputArea = 6,  // with DEL to clear the field
    Help = 7,
    SubProcess = 8,  // a dialog or viewer started from a menu
    Form = 9,        // Multiple Entry and INPUT DATA MODE
};

constexpr int kLegendCount = 9;
constexpr int kLegendRow = 24;
constexpr int kLegendWidth = 78;

// KeyLegends[1..9], padded with blanks to 78 characters; index 0 is unused.
const std::array<std::string, kLegendCount + 1>& KeyLegends();

// Writes the legend on row 24 and makes its keys clickable; Legend::None
// leaves the row as it is.
void ShowLegend(Console& con, Legend legend);

}  // namespace charvo
