// A Program ready for the file dialogs: console started, window stack reset,
// document at its defaults, documents looked up in `dir`. The dialogs are
// called directly with a key script; every screen the display was shown is
// kept, so that a message shown only during a pause can be checked too.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/chart_document.h"
#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/key_script.h"
#include "shell/program.h"
#include "support/headless_run.h"
#include "textui/console.h"
#include "textui/window_stack.h"

namespace charvo::test {

class ScreenLog : public HeadlessDisplay {
  public:
    using HeadlessDisplay::HeadlessDisplay;
    void Present(const TextScreen& screen, const CursorState& cursor) override {
        HeadlessDisplay::Present(screen, cursor);
        screens_.push_back(screen);
    }
    const std::vector<TextScreen>& Screens() const { return screens_; }

  private:
    std::vector<TextScreen> screens_;
};

struct DialogRun {
    DialogRun(std::string_view keys, const std::filesystem::path& dir)
        : display(ParseInputScript(keys)), program(std::make_unique<Program>(display, dir)) {
        Program& p = *program;
        ConsoleStart(p.console);
        InitWindows(p.console, p.windows, 0x0E);
        ResetDocument(p.doc, p.run);
    }

    // Runs the dialog; false when the keys ran out before it returned.
    template <typename Dialog>
    bool Run(Dialog&& dialog) {
        try {
            std::forward<Dialog>(dialog)(*program);
            return true;
        } catch (const NoMoreKeys&) {
            return false;
        }
    }

    Program& p() { return *program; }
    std::uint8_t LastKey() const { return program->flags.LastKey.code; }
    // Text and attribute as the screen was last presented (at the last key read).
    std::string Shown(int column, int row, int length) const {
        return CellText(display.PresentedScreen(), column, row, length);
    }
    std::uint8_t ShownAttr(int column, int row) const {
        return display.PresentedScreen().Attr(column, row);
    }
    // Whether any presented screen held `text` somewhere on `row`.
    bool EverShown(int row, std::string_view text) const {
        for (const TextScreen& screen : display.Screens())
            if (CellText(screen, 1, row, kScreenColumns).find(text) != std::string::npos)
                return true;
        return false;
    }
    // How often Beep (2000 Hz then 1000 Hz) sounded.
    int Beeps() const { return BeepCount(display); }

    ScreenLog display;
    std::unique_ptr<Program> program;
};

}  // namespace charvo::test
