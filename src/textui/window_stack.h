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
};

void InitWindows(Console& con, WindowStack& stack, std::uint8_t attr);
void InitFrameStack(Console& con, WindowStack& stack, int rows);

void OpenFrame(Console& con, WindowStack& stack, int x1, int y1, int x2, int y2, std::uint8_t attr,
               std::uint8_t frameAttr, int style, int shadow, int explode, std::string_view title);
void CloseFrame(Console& con, WindowStack& stack);
void DrawFrame(Console& con, const TextWindow& rect, std::uint8_t frameAttr, int style);

void OpenWindow(Console& con, WindowStack& stack, int row, int column, int height, int width,
                std::uint8_t attr, std::uint8_t frameAttr, int frameKind, std::string_view title);
void CloseWindow(Console& con, WindowStack& stack);

// The frame style a frame kind of OpenWindow stands for.
int FrameStyleForKind(int frameKind);

}  // namespace charvo
