// A chart session on a headless console for drawing whole charts, with no
// Program: the document is set up slot by slot, the chart is drawn as the
// main loop draws it (its messages written on the graphics screen by the
// console), and the pixels, the texts and the frames shown at every key wait
// can be looked at.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "charts/chart_session.h"
#include "charts/graphics_screen.h"
#include "document/chart_data.h"
#include "document/chart_document.h"
#include "graphics/graphics_kernel.h"
#include "platform/headless/headless_display.h"
#include "shell/graph_path.h"
#include "support/doc_builder.h"
#include "support/headless_run.h"
#include "textui/console.h"
#include "textui/text_screen.h"

namespace charvo::test {

// Keeps every graphics frame presented, that is the screen at every key wait.
class RecordingDisplay : public HeadlessDisplay {
  public:
    using HeadlessDisplay::HeadlessDisplay;
    void PresentGraphics(const GraphicsFrame& frame) override {
        frames.push_back(std::make_unique<GraphicsFrame>(frame));
        HeadlessDisplay::PresentGraphics(frame);
    }
    std::vector<std::unique_ptr<GraphicsFrame>> frames;
};

// One chart's session on a console of its own.
struct ChartRig {
    explicit ChartRig(Display& display) : console(display) {
        ConsoleStart(console);
        ResetDocument(doc, run);
    }
    Console console;
    std::unique_ptr<ChartSession> session = std::make_unique<ChartSession>();
    ChartDocument& doc = session->doc;
    PreparedChart& chart = session->chart;
    ChartGeometry& geometry = session->geometry;
    GraphicsKernel& graphics = session->graphics;
    DocumentRunState run;  // what ResetDocument resets besides the document
    ChartRequest request;  // for a print: {.print = true, .laser = mode 3 or 4}
    KernelConsoleScreen screen{graphics};
    ConsoleChartUser user{console};

    // NOLINTNEXTLINE(google-explicit-constructor): reads as DrawChart(p)
    operator ChartContext() { return session->Context(user, request); }

    // Prepares the data and enters graphics as the main loop does; the
    // console then writes on the graphics screen.
    bool Enter() {
        PrepareChartData(doc, chart);
        if (!EnterGraphics(graphics, geometry, user)) return false;
        console.ConsoleBiosOutput = true;
        console.graphics = &screen;
        return true;
    }
    // The chart through DrawChart, then the key that closes it.
    bool Draw() {
        if (!DrawChart(*this)) return false;
        WaitAnyKey(console);
        return true;
    }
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
    ChartTest() : p(display) {}

    // No outline, and one-pixel axis lines (thickness code 0): the lines of
    // the default document are three pixels wide and would hide the edges
    // of what they cross.
    void ThinLines() {
        p.doc[slots::LineExists(ChartLine::Outline)] = "N";
        p.doc[slots::LineThickness(ChartLine::XAxis)] = "0";
        p.doc[slots::LineThickness(ChartLine::YAxis)] = "0";
    }

    // Prepares the data and enters graphics as the main loop does; Render
    // then draws with the renderer given, answering `keys` key waits.
    void Enter(int keys = 1) {
        display.AddKeys(std::vector<KeyEvent>(keys, KeyEvent{false, 13}));
        ASSERT_TRUE(p.Enter());
    }
    // The whole chart through DrawChart and its closing key; every key
    // given must be used.
    void Draw(int keys = 1) {
        const std::size_t before = display.KeysRead();
        display.frames.clear();
        Enter(keys);
        p.Draw();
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

  public:
    // The characters the console wrote into a text row of a frame (8x14
    // cells), a blank for any cell that shows no known glyph.
    static std::string ConsoleRow(const GraphicsFrame& frame, int row);

  protected:
    RecordingDisplay display;
    ChartRig p;
    Doc doc{p.doc};  // the rig's document, set up by meaning
};

// A chart's user that shows nothing and waits for nothing: charts drawn
// with no console.
class QuietUser final : public ChartUser {
  public:
    void Write(std::string_view) override {}
    void WriteLine() override {}
    void Beep() override {}
    void WaitAnyKey() override {}
};

// A session of its own on a document of the type with every annotation, a
// title, a note and `sets` sets of `items` values from `lowest` up, set
// labels too, so that every kind of drawing call is made.
std::unique_ptr<ChartSession> AnnotatedSession(char type, std::string_view title, int sets,
                                               int items, int lowest);

// The chart of a full document of the type: six sets of sixty values, names,
// labels, titles and every annotation, so that every part of the renderer
// runs. Drawn on a session of its own, with no console.
GraphicsFrame DrawnFullDocument(char type);

}  // namespace charvo::test
