// The window backend on SDL's offscreen video driver: what the window
// surface holds after the program presents, pixel for pixel.
#include "platform/window/window_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "fonts/font_data.h"
#include "platform/png/png_reader.h"
#include "support/doc_builder.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

using test::Doc;
using test::HeadlessRun;
using test::TempDir;

Doc Sales() {
    Doc doc = test::ThreeMonthBars();
    doc.Set(slots::TitleColor(Title::First), "14");
    return doc;
}

// Wraps the real OpenWindowDisplay and settles both drivers and the blink clock itself, whatever
// the caller passed; other options go through unchanged. Only WindowUnavailable becomes null,
// which OPEN_OR_SKIP turns into a skipped test; any other exception escapes and fails the test.
std::unique_ptr<WindowDisplay> OpenTestWindow(WindowOptions options = {}) {
    options.videoDriver = "offscreen";
    options.audioDriver = "dummy";
    options.blinkClock = false;  // no real time: the tests step the blink
    // A scale of 0 counts as unset. Pinning it to 2 fixes the surface size the tests rely on, 1280
    // x 700 for the text screen.
    if (options.scale == 0) options.scale = 2;
    try {
        return OpenWindowDisplay(options);
    } catch (const WindowUnavailable& e) {
        return nullptr;
    }
}

WindowOptions Scaled(int scale) {
    WindowOptions options;
    options.scale = scale;
    return options;
}

// A macro, because GTEST_SKIP returns from the function it stands in: from a helper it would leave
// the test running with a null window. It declares `var` in the caller's scope, so inside a loop
// each pass gets a window of its own.
#define OPEN_OR_SKIP(var, ...)                                        \
    std::unique_ptr<WindowDisplay> var = OpenTestWindow(__VA_ARGS__); \
    if (!var) GTEST_SKIP() << "SDL's offscreen video driver cannot open a window here"

// Every pixel of the cell, `scale` window pixels square: the glyph's set
// pixels in the foreground colour, the others in the background.
void ExpectCellShown(const WindowSnapshot& shot, int scale, int column, int row,
                     std::uint8_t character, int fg, int bg) {
    for (int y = 0; y < 14 * scale; ++y) {
        for (int x = 0; x < 8 * scale; ++x) {
            // Bit 7 of a font row is the leftmost pixel. At scale 2, x = 0 and 1 both test 0x80,
            // and x = 15 tests 0x01.
            const bool set = (kFont8x14[character][y / scale] & (0x80 >> (x / scale))) != 0;
            // Cells count from 1, surface pixels from 0: at scale 1 cell (30, 7) starts at pixel
            // (232, 84).
            const RgbColour got = shot.At((column - 1) * 8 * scale + x, (row - 1) * 14 * scale + y);
            // A failed ASSERT leaves this helper only, not the test that called it, so a caller
            // looping over cells has to check HasFailure() itself.
            ASSERT_EQ(got, kPcColours[set ? fg : bg])
                << "cell " << column << "," << row << " (char " << int(character) << ") at " << x
                << "," << y;
        }
    }
}

// The stretch of code page 437 that holds the single and double line-drawing characters.
bool IsBoxCharacter(std::uint8_t c) {
    return (c >= 0xB3 && c <= 0xDA);
}
// Code page 437: the four arrows, the right-pointing triangle and the two double angle quotes.
bool IsArrow(std::uint8_t c) {
    return c == 0x18 || c == 0x19 || c == 0x1A || c == 0x1B || c == 0x10 || c == 0xAE || c == 0xAF;
}

TEST(WindowDisplay, DataScreenCellsAreTheFontGlyphsInTheirColours) {
    TempDir dir;
    dir.Write("SALES.CVO", Sales().Bytes());
    // The Data Screen with the Enhancements menu and its Chart Limits sub-menu
    // open: frames, marks, arrows in the legend, the hot letters.
    HeadlessRun run("<Esc>eC", dir.path());
    ASSERT_EQ(run.Run("SALES"), 3);
    // The program's own screen, taken from the headless run, is both what the window is given and
    // what its pixels are checked against.
    const TextScreen screen = run.display.PresentedScreen();
    const CursorState cursor = run.display.PresentedCursor();

    OPEN_OR_SKIP(window);
    window->Present(screen, cursor);
    const WindowSnapshot shot = window->Snapshot();
    // 80 columns of 8 pixels and 25 rows of 14, doubled.
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 700);

    int boxes = 0, arrows = 0, hotLetters = 0;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const std::uint8_t c = screen.Char(column, row);
            const std::uint8_t attr = screen.Attr(column, row);
            // The hot letters: light red on the menus, cyan on red on the bar.
            const bool hot = attr == 0x43 || attr == 0x7C || attr == 0x79 || attr == 0x2C;
            if (!IsBoxCharacter(c) && !IsArrow(c) && !hot) continue;
            // The cursor is drawn over its cell, so the pixels there need not match the glyph.
            if (cursor.Visible() && column == cursor.column && row == cursor.row) continue;
            boxes += IsBoxCharacter(c);
            arrows += IsArrow(c);
            hotLetters += hot && c > ' ' && c < 0x7F;
            // The low four bits are the foreground, the next three the background; bit 7 is
            // blinking, not colour. 0x7C gives 12 on 7.
            ExpectCellShown(shot, 2, column, row, c, attr & 15, (attr >> 4) & 7);
            if (HasFailure()) return;
        }
    }
    // Without these lower bounds a screen with no such characters would pass with nothing
    // compared.
    EXPECT_GT(boxes, 200);
    EXPECT_GE(arrows, 4);
    EXPECT_GE(hotLetters, 8 + 8);
}

TEST(WindowDisplay, BlinkingTextAndTheCursorFollowTheBlinkClock) {
    TextScreen screen;
    const auto put = [&](int column, int row, std::uint8_t c, std::uint8_t attr) {
        screen.bytes[TextScreen::Offset(column, row)] = c;
        screen.bytes[TextScreen::Offset(column, row) + 1] = attr;
    };
    put(10, 5, 'W', 0xCE);  // blinking yellow on red
    put(20, 6, '_', 0x1F);
    const CursorState cursor{30, 7, 6, 7};
    // A blank under the cursor, so any foreground pixel found in this cell comes from the cursor
    // itself.
    put(30, 7, ' ', 0x1A);

    OPEN_OR_SKIP(window, Scaled(1));
    window->Present(screen, cursor);
    // The cursor's lines 11-12 of cell (30, 7), in light green; one pixel of W.
    const auto cursorShown = [&] {
        // Pixel (235, 95). Colour 10 is the low half of the cell's attribute 0x1A: the cursor
        // takes the foreground of the cell it stands on.
        return window->Snapshot().At(29 * 8 + 3, 6 * 14 + 11) == kPcColours[10];
    };
    // Cell (10, 5) starts at pixel (72, 56). One pixel of colour 14 is enough to say W is drawn,
    // since while blinked off the cell is all background.
    const auto textShown = [&] {
        const WindowSnapshot shot = window->Snapshot();
        ExpectCellShown(shot, 1, 20, 6, '_', 15, 1);  // steady text never changes
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x)
                if (shot.At(72 + x, 56 + y) == kPcColours[14]) return true;
        return false;
    };
    EXPECT_TRUE(cursorShown());
    EXPECT_TRUE(textShown());
    // Steps of 125 ms: the cursor changes at each, blinking text at every second.
    const bool expected[][2] = {{false, true}, {true, false}, {false, false},
                                {true, true},  {false, true}, {true, false}};
    // Both start shown. The fourth step is back at that state and the last two repeat the first
    // two, so the table covers a full cycle and its wrap. Nothing is presented again: BlinkStep
    // alone must change the surface.
    for (const auto& step : expected) {
        window->BlinkStep();
        EXPECT_EQ(cursorShown(), step[0]);
        EXPECT_EQ(textShown(), step[1]);
    }
}

TEST(WindowDisplay, ChartIsTheExportedFrameScaled) {
    TempDir dir;
    dir.Write("SALES.CVO", Sales().Bytes());
    // The program runs inside the temporary directory, so SALES is found and out.png is written
    // there.
    const std::string command = "cd '" + dir.path().string() +
                                "' && " CHARVO_BINARY " --export-png=out.png SALES 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto exported = std::make_unique<GraphicsFrame>();
    std::string error;
    ASSERT_TRUE(ReadPng((dir.path() / "out.png").string(), exported.get(), &error)) << error;

    // View, Graph in the program: the frame it presents goes to the window.
    HeadlessRun run("g", dir.path());
    ASSERT_EQ(run.Run("SALES"), 3);
    ASSERT_EQ(run.display.GraphicsPresentCount(), 1);

    // Every frame pixel must fill a square of scale x scale window pixels: at scale 3, x = 0 to 2
    // all show frame column 0.
    for (int scale : {1, 2, 3}) {
        OPEN_OR_SKIP(window, Scaled(scale));
        window->PresentGraphics(run.display.PresentedFrame());
        const WindowSnapshot shot = window->Snapshot();
        ASSERT_EQ(shot.width, 640 * scale);
        ASSERT_EQ(shot.height, 350 * scale);
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                ASSERT_EQ(shot.At(x, y), exported->Shown(x / scale, y / scale))
                    << "scale " << scale << " at " << x << "," << y;
    }
}

TEST(WindowDisplay, ResizedWindowKeepsWholeFactorsWithBlackAround) {
    auto frame = std::make_unique<GraphicsFrame>();
    frame->pixels.fill(9);
    OPEN_OR_SKIP(window, Scaled(1));
    window->PresentGraphics(*frame);
    // 1500 / 640 and 800 / 350 both round down to 2, giving a 1280 x 700 picture. The rest is
    // split evenly: 110 pixels left and right, 50 above and below. The frame is not presented
    // again, so the window has to redraw it after the resize.
    window->ResizeWindow(1500, 800);
    const window::Layout layout = window->CurrentLayout();
    ASSERT_EQ(layout.scale, 2);
    const WindowSnapshot shot = window->Snapshot();
    ASSERT_EQ(shot.width, 1500);
    ASSERT_EQ(shot.height, 800);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const bool inside = x >= 110 && x < 1390 && y >= 50 && y < 750;
            ASSERT_EQ(shot.At(x, y), inside ? kPcColours[9] : kPcColours[0]) << x << "," << y;
        }
    }
}

TEST(WindowDisplay, FourThreeShowsEveryRowOnFourHundredEighty) {
    auto frame = std::make_unique<GraphicsFrame>();
    // Each row has one colour and differs from its neighbours, so a row shown one place off is
    // noticed and checking a single column is enough.
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            frame->pixels[y * 640 + x] = static_cast<std::uint8_t>(y % 16);
    WindowOptions options;
    options.scale = 1;
    options.aspect = window::Aspect::FourThree;
    OPEN_OR_SKIP(window, options);
    window->PresentGraphics(*frame);
    const WindowSnapshot shot = window->Snapshot();
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    // The expected row comes from window::SourceRow, so this checks that the drawing follows that
    // mapping of 480 lines onto 350 rows.
    for (int y = 0; y < 480; ++y)
        ASSERT_EQ(shot.At(300, y), kPcColours[window::SourceRow(y, window::Aspect::FourThree) % 16])
            << y;
}

TEST(WindowDisplay, TitleNamesTheProgramAndTheDocument) {
    std::string name;
    WindowOptions options;
    // The callback holds a reference to `name`, which is declared before the window and so
    // outlives it. The title has to be asked for anew at each present, of text or graphics; an
    // empty name leaves the program's name alone.
    options.documentName = [&name] { return name; };
    OPEN_OR_SKIP(window, options);
    const TextScreen screen;
    window->Present(screen, CursorState{});
    EXPECT_EQ(window->Title(), "Charvo");
    name = "SALES.CVO";
    window->Present(screen, CursorState{});
    EXPECT_EQ(window->Title(), "Charvo - SALES.CVO");
    name = "CAF\x90.CVO";  // code page 437 É
    window->PresentGraphics(GraphicsFrame{});
    EXPECT_EQ(window->Title(), "Charvo - CAF\xC3\x89.CVO");
}

// The arguments are the X display, the Wayland display and the detail of the failure. An empty
// display counts as not set, and an empty detail drops the parentheses.
TEST(WindowDisplay, NoDisplayReasonNamesTheCause) {
    EXPECT_EQ(NoWindowReason("", "", ""),
              "cannot open a window: no X11 or Wayland display (DISPLAY and WAYLAND_DISPLAY "
              "are not set)");
    EXPECT_EQ(NoWindowReason(":7", "", "x11 not available"),
              "cannot open a window: the X display :7 cannot be opened (x11 not available)");
    EXPECT_EQ(NoWindowReason("", "wayland-0", ""),
              "cannot open a window: the Wayland display wayland-0 cannot be opened");
    EXPECT_EQ(NoWindowReason(":0", "wayland-0", "x"),
              "cannot open a window: the X display :0 and the Wayland display wayland-0 cannot "
              "be opened (x)");
    // Whatever the variables hold reaches the terminal only as printable text.
    EXPECT_EQ(NoWindowReason("\x1b]0;x\a", "", ""),
              "cannot open a window: the X display \\x1B]0;x\\x07 cannot be opened");
}

}  // namespace
}  // namespace charvo
