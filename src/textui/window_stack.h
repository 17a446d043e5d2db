// The stack of pop-up windows. Opening a window saves the whole screen, the
// cursor and the console's attribute; closing it puts them back exactly.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/display.h"
#include "textui/console.h"

namespace charvo {

constexpr int kMaxWindows = 6;

struct FrameLevelState {
    TextWindow window;
    std::uint8_t attr = 0;
    int savedX = 1;  // cursor inside `window` when the window above was opened
    int savedY = 1;
    TextScreen savedScreen;
};

struct WindowStack {
    int FrameLevel = 1;                       // 1 = no window open, 7 = six open
    std::array<FrameLevelState, 8> levels{};  // indexed by level, 1..7
    int WindowCount = 0;                      // windows opened with OpenWindow
    std::uint8_t WindowShadow = 0;            // 9: windows get a shadow
    std::uint8_t WindowExplode = 0;           // non-zero: windows open from the centre
    int explodeSteps = 0;                     // frames drawn by the last OpenFrame
    // Calls the stack refused, each a fault of its caller: an OpenWindow or
    // OpenFrame past six, a CloseWindow with none open. Counted for the checks the
    // fuzzed runs make, as the messages alone could also be typed text.
    int refusedOpens = 0;
    int refusedCloses = 0;
};

void InitWindows(Console& con, WindowStack& stack, std::uint8_t attr);
void InitFrameStack(Console& con, WindowStack& stack, int rows);

// The frame styles: the characters of the corners and edges.
namespace FrameStyle {
constexpr int kBlank = 0;
constexpr int kSingle = 1;
constexpr int kDouble = 2;
constexpr int kDoubleTopAndBottom = 3;  // single sides
constexpr int kSolid = 4;
constexpr int kBars = 10;  // top and bottom only
}  // namespace FrameStyle

// A frame by its corners (screen columns and rows, inclusive).
struct FrameSpec {
    TextWindow rect;
    std::uint8_t attr = 0;       // inside
    std::uint8_t frameAttr = 0;  // the frame and its title
    int style = FrameStyle::kSingle;
    bool shadow = false;
    bool explode = false;  // grows from the centre
    std::string_view title;
};

// A window by its top-left cell and size; shadow and explode come from the stack.
struct WindowSpec {
    int row = 1;
    int column = 1;
    int height = 0;
    int width = 0;
    std::uint8_t attr = 0;
    std::uint8_t frameAttr = 0;
    int frameKind = 0;  // see FrameStyleForKind
    std::string_view title;
};

void OpenFrame(Console& con, WindowStack& stack, const FrameSpec& frame);
void CloseFrame(Console& con, WindowStack& stack);
void DrawFrame(Console& con, const TextWindow& rect, std::uint8_t frameAttr, int style);

void OpenWindow(Console& con, WindowStack& stack, const WindowSpec& window);
void CloseWindow(Console& con, WindowStack& stack);

// The frame style a frame kind of OpenWindow stands for.
int FrameStyleForKind(int frameKind);

}  // namespace charvo
