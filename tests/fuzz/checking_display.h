// The headless display of the key-script fuzz target, which looks at the
// whole program each time it shows the screen or reads a key: the window
// stack within its six windows, the console's window and cursor on the
// screen (so every cell it writes at its cursor is), the document's slots
// within their widths, nothing written beside the scratch folder, and no
// run that goes on without ever reading a key.
#pragma once

#include <cstdint>
#include <vector>

#include "fuzz/scratch_folder.h"
#include "platform/headless/headless_display.h"

namespace charvo {
struct Program;
}

namespace charvo::fuzz {

// Every check on the program's state, for a step or the end of a run.
void CheckProgram(const Program& p);

class CheckingDisplay final : public HeadlessDisplay {
  public:
    CheckingDisplay(std::vector<InputEvent> keys, const ScratchFolder& folder)
        : HeadlessDisplay(std::move(keys)), folder_(folder) {}

    // The program to look at; it is made after its display.
    void Watch(const Program& p) { program_ = &p; }

    void Present(const TextScreen& screen, const CursorState& cursor) override;
    void PresentGraphics(const GraphicsFrame& frame) override;
    InputEvent ReadInput() override;
    void Delay(int milliseconds) override;

  private:
    void Step();

    const ScratchFolder& folder_;
    const Program* program_ = nullptr;
    // Since the last key was read: a loop that never reads one again is a
    // hang even when the virtual clock is all it moves.
    int presentsSinceKey_ = 0;
    std::int64_t delaySinceKeyMs_ = 0;
};

}  // namespace charvo::fuzz
