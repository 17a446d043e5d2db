// The Data Input Areas: the small window that edits one setting of the
// document beside the menu item that leads to it, with the conversion and
// range check of that setting and the error line.
#pragma once

#include <cstdint>
#include <string>

#include "document/pstring.h"
#include "menus/key_legends.h"

namespace charvo {

struct MenuContext;
struct MenuRecord;

enum ValueType : std::uint8_t {
    ValueByte = 0,
    ValueWhole = 1,
    ValueReal = 2,
    ValueChar = 3,
    ValueText = 4,
};

struct ValueBuffer {
    std::uint8_t direction = 0;  // 0 read the setting into the buffer, 1 write it
    std::uint8_t valueType = ValueWhole;
    std::int32_t whole = 0;
    double real = 0.0;
    PString<80> text;
};

// The rows of an input area's window: its frame, the label and the prompt.
// Placing it keeps them above the legend; a click outside them is Esc.
constexpr int kInputAreaRows = 4;

void PlaceInputArea(MenuContext p, int area, const MenuRecord& m);
void ShowInputArea(MenuContext p, int area, const MenuRecord& m);
// Returns with LastKey holding Enter or Esc, or with LeaveMenus or ToMainMenu set.
void RunInputArea(MenuContext p, int area, const MenuRecord& m);
// Reads or writes the setting named by the menu position and the item; the
// result is an error number, 0 for none.
int ApplySetting(MenuContext p, ValueBuffer& buffer, int item);
void ShowError(MenuContext p, int error, Legend legend);

// A real number as a Chart Limits slot holds it: 7 decimals, cut to 9
// characters, trailing zeros and a trailing point removed.
std::string RealSlotText(double value);

}  // namespace charvo
