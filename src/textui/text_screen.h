// The screen primitives: they write characters and attributes straight into
// the cells at absolute column/row positions, leaving the console's cursor,
// window and attribute alone (except where an attribute code asks for the
// console's attribute). Menus, forms, frames and tables are drawn with them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "textui/console.h"

namespace charvo {

// Attribute codes accepted in place of an attribute.
constexpr int AttrCurrent = -1;
constexpr int AttrHighlight = -2;  // WriteText only

constexpr int kMaxTextLength = 80;

void WriteAt(TextScreen& screen, std::string_view text, int column, int row, std::uint8_t attr);
void SetCellAttr(TextScreen& screen, int column, int row, std::uint8_t attr);
void WriteNumberAt(TextScreen& screen, std::int32_t value, int width, int column, int row,
                   std::uint8_t attr);
std::string NumberText(std::int32_t value);
void WriteText(Console& con, int row, int column, int attrOrCode, std::string_view text);
void FillBlock(Console& con, int row, int column, int height, int width, int attrOrCode, char ch);
void FillAttr(Console& con, int row, int column, int height, int width, int attrOrCode);
void GotoScreen(Console& con, int row, int column);
std::uint8_t MakeAttr(int foreground, int background);

void SetCursorShape(Console& con, int startLine, int endLine);
void HideCursor(Console& con);
void ShowCursor(Console& con);
void SetCursorVisible(Console& con, int flag);

void Beep(Console& con);
void WaitAnyKey(Console& con);
KeyEvent ReadKeyEvent(Console& con);

// Scan codes of the extended keys the program acts on.
namespace Scan {
constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                       F9 = 67, F10 = 68;
constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                       PgDn = 81, Ins = 82, Del = 83, CtrlLeft = 115, CtrlRight = 116;
}  // namespace Scan

// Character codes of the ordinary keys the program acts on.
namespace Key {
constexpr std::uint8_t Backspace = 8, Tab = 9, Enter = 13, Esc = 27, Slash = '/';
}  // namespace Key

// The ordinary key `code`, not the extended key with that scan code.
constexpr bool IsPlainKey(const KeyEvent& k, std::uint8_t code) {
    return !k.extended && k.code == code;
}
constexpr bool IsEsc(const KeyEvent& k) {
    return IsPlainKey(k, Key::Esc);
}
constexpr bool IsEnter(const KeyEvent& k) {
    return IsPlainKey(k, Key::Enter);
}
// What a dialog leaves in LastKey when its caller should simply carry on.
inline constexpr KeyEvent kNeutralKey{false, 1};

}  // namespace charvo
