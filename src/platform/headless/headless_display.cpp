/*
 * Keeps the last screen and graphics frame presented, and plays scripted input back in order,
 * throwing NoMoreKeys once the script is used up.
 */
#include "platform/headless/headless_display.h"

namespace charvo {

void HeadlessDisplay::Present(const TextScreen& screen, const CursorState& cursor) {
    screen_ = screen;
    cursor_ = cursor;
    ++presents_;
}

void HeadlessDisplay::PresentGraphics(const GraphicsFrame& frame) {
    frame_ = frame;
    ++graphicsPresents_;
}

InputEvent HeadlessDisplay::ReadInput() {
    if (next_ >= events_.size()) throw NoMoreKeys("the key script has run out");
    return events_[next_++];
}

}  // namespace charvo
