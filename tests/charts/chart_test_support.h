// A Program on a headless display for drawing whole charts: the document is
// set up slot by slot, the chart is drawn as the main loop draws it, and the
// pixels, the texts and the frames shown at every key wait can be looked at.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "charts/graphics_screen.h"
#include "graphics/graphics_kernel.h"
#include "document/chart_data.h"
#include "document/chart_document.h"
#include "platform/headless/headless_display.h"
#include "shell/program.h"
#include "support/headless_run.h"

namespace charvo::test {

// Keeps every graphics frame presented, that is the screen at every key wait.
class RecordingDisplay : public HeadlessDisplay {
  public:
    void PresentGraphics(const GraphicsFrame& frame) override {
        frames.push_back(std::make_unique<GraphicsFrame>(frame));
        HeadlessDisplay::PresentGraphics(frame);
    }
    std::vector<std::unique_ptr<GraphicsFrame>> frames;
};

// Where and how a text is written, as the renderer is expected to write it.
struct TextPlace {
    int x = 0;
    int y = 0;
    int horiz = TextJustify::kLeft;
    int vert = TextJustify::kTop;
    int font = FontId::kDefault;
    int direction = TextDirection::kHorizontal;
    int size = 1;
};

class ChartTest : public ::testing::Test {
  protected:
    ChartTest() : program_(std::make_unique<Program>(display, dir.path())), p(*program_) {
        ResetDocument(p.doc, p.run);
    }

    // No outline, and one-pixel axis lines (thickness code 0): the lines of
    // the default document are three pixels wide and would hide the edges
    // of what they cross.
    void ThinLines() {
        p.doc.Slot1[155] = "N";
        p.doc.Slot1[159] = "0";
        p.doc.Slot1[162] = "0";
    }

    // The values of set k from item 1 on.
    void Values(int set, std::initializer_list<std::string_view> values) {
        int i = 1;
        for (std::string_view v : values)
            p.doc.Slot9[60 * (set - 1) + i++] = v;
    }
    void Names(std::initializer_list<std::string_view> names) {
        int i = 1;
        for (std::string_view n : names)
            p.doc.Slot9[360 + i++] = n;
    }

    // Prepares the data and enters graphics as the main loop does; Render
    // then draws with the renderer given, answering `keys` key waits.
    void Enter(int keys = 1) {
        display.AddKeys(std::vector<KeyEvent>(keys, KeyEvent{false, 13}));
        PrepareChartData(p.doc, p.chart);
        ASSERT_TRUE(EnterGraphics(p));
        const char type = p.doc.Slot1[170].empty() ? ' ' : p.doc.Slot1[170][0];
        p.flags.StackedType = std::string_view("BDFHLM").find(type) != std::string_view::npos;
        p.flags.LineType = std::string_view("JKLM").find(type) != std::string_view::npos;
    }
    // The whole chart through DrawChart; every key given must be used.
    void Draw(int keys = 1) {
        const std::size_t before = display.KeysRead();
        display.frames.clear();
        Enter(keys);
        DrawChart(p);
        EXPECT_EQ(display.KeysRead() - before, static_cast<std::size_t>(keys));
    }

    int Px(int x, int y) const { return p.graphics.frame().At(x, y); }
    const GraphicsFrame& Frame() const { return p.graphics.frame(); }

    // Every pixel of the text, drawn alone in this style, has `color` here;
    // with `cover`, but for the pixels where that text lies over it.
    ::testing::AssertionResult TextAt(const GraphicsFrame& frame, const TextPlace& at,
                                      std::string_view text, int color,
                                      const TextPlace* cover = nullptr) const;
    ::testing::AssertionResult TextAt(const TextPlace& at, std::string_view text, int color,
                                      const TextPlace* cover = nullptr) const {
        return TextAt(Frame(), at, text, color, cover);
    }
    // The pixels of the box, inclusive, are all `color`.
    ::testing::AssertionResult AllOf(int x1, int y1, int x2, int y2, int color) const;
    // How many pixels of the box, inclusive, have `color`.
    int CountOf(int x1, int y1, int x2, int y2, int color) const;

    // The characters the console wrote into a text row of a frame (8x14
    // cells), a blank for any cell that shows no known glyph.
    static std::string ConsoleRow(const GraphicsFrame& frame, int row);

    TempDir dir;
    RecordingDisplay display;

  private:
    std::unique_ptr<Program> program_;

  protected:
    Program& p;
};

}  // namespace charvo::test
