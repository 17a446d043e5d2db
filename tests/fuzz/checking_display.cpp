/*
 * Checks a running program from inside its display: Present, PresentGraphics and ReadInput each
 * call Step, which passes the watched program to CheckProgram and then looks at the scratch
 * folder. Presents and delay time add up between keys and ReadInput clears both, so a loop that
 * reads no key runs into a limit. Each override does its checks before handing the call on to
 * HeadlessDisplay.
 */
#include "fuzz/checking_display.h"

#include "fuzz/document_checks.h"
#include "fuzz/fuzz_check.h"
#include "shell/program.h"

namespace charvo::fuzz {

namespace {

constexpr int kMostPresentsPerKey = 100000;
// 600,000 ms; a total of 599,999 still passes.
constexpr std::int64_t kMostDelayPerKeyMs = 10 * 60 * 1000;

// Corners are inclusive and count from 1, so a one-cell window passes and an inverted one (x1 = 5,
// x2 = 4) fails.
bool OnScreen(const TextWindow& w) {
    return 1 <= w.x1 && w.x1 <= w.x2 && w.x2 <= kScreenColumns && 1 <= w.y1 && w.y1 <= w.y2 &&
           w.y2 <= kScreenRows;
}

void CheckWindows(const Program& p) {
    const WindowStack& s = p.windows;
    // With six windows open the level is 7. This bound comes before the loop below, which indexes
    // levels by FrameLevel.
    FUZZ_CHECK(1 <= s.FrameLevel && s.FrameLevel <= kMaxWindows + 1,
               "the window stack is past its six windows");
    FUZZ_CHECK(0 <= s.WindowCount && s.WindowCount < s.FrameLevel,
               "more windows counted than frames open");
    for (int level = 1; level <= s.FrameLevel; ++level)
        FUZZ_CHECK(OnScreen(s.levels[level].window), "a window of the stack is off the screen");
    // What the stack refused: the program opened a seventh window or closed
    // one it had not opened.
    FUZZ_CHECK(s.refusedOpens == 0, "a seventh window was opened");
    FUZZ_CHECK(s.refusedCloses == 0, "a window was closed twice");
}

void CheckConsole(const Console& con) {
    FUZZ_CHECK(OnScreen(con.window), "the console's window is off the screen");
    // The cursor is held in screen coordinates, not relative to the window.
    FUZZ_CHECK(con.window.x1 <= con.cursorX && con.cursorX <= con.window.x2 &&
                   con.window.y1 <= con.cursorY && con.cursorY <= con.window.y2,
               "the console's cursor is outside its window");
}

}  // namespace

void CheckProgram(const Program& p) {
    CheckWindows(p);
    CheckConsole(p.console);
    CheckSlotWidths(p.doc);
}

void CheckingDisplay::Step() {
    // Null until Watch is called; until then only the folder is checked.
    if (program_ != nullptr) CheckProgram(*program_);
    FUZZ_CHECK(folder_.SentinelUnchanged(), "something was written beside the scratch folder");
}

void CheckingDisplay::Present(const TextScreen& screen, const CursorState& cursor) {
    // The count rises inside the condition and is shared with PresentGraphics, so text and chart
    // frames add up to one limit.
    FUZZ_CHECK(++presentsSinceKey_ < kMostPresentsPerKey, "the screen goes on without a key read");
    FUZZ_CHECK(1 <= cursor.column && cursor.column <= kScreenColumns && 1 <= cursor.row &&
                   cursor.row <= kScreenRows,
               "the presented cursor is off the screen");
    Step();
    HeadlessDisplay::Present(screen, cursor);
}

void CheckingDisplay::PresentGraphics(const GraphicsFrame& frame) {
    FUZZ_CHECK(++presentsSinceKey_ < kMostPresentsPerKey, "the chart goes on without a key read");
    for (const std::uint8_t pixel : frame.pixels)
        FUZZ_CHECK(pixel < 16, "a pixel is no palette entry");
    Step();
    HeadlessDisplay::PresentGraphics(frame);
}

InputEvent CheckingDisplay::ReadInput() {
    Step();
    presentsSinceKey_ = 0;
    delaySinceKeyMs_ = 0;
    return HeadlessDisplay::ReadInput();
}

void CheckingDisplay::Delay(int milliseconds) {
    // A negative delay would lower the running total and put off the limit below.
    FUZZ_CHECK(milliseconds >= 0, "a delay of negative time");
    delaySinceKeyMs_ += milliseconds;
    FUZZ_CHECK(delaySinceKeyMs_ < kMostDelayPerKeyMs, "ten minutes of waiting without a key read");
    HeadlessDisplay::Delay(milliseconds);
}

}  // namespace charvo::fuzz
